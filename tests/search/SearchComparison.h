#pragma once

#include <random>
#include <string>

#include "BoardText.h"
#include "Korvel.h"
#include "LiteralSearch.h"

// Two engines on the same board, one answering with its own search and one
// through the literal reading, and the comparisons of their answers that the
// search tests make.
namespace SearchComparison {

using BoardText::Rows;

std::string Describe(const Rows& rows, int level);

// Which of the computer's marks have their lines recorded, as a computer
// playing at level 4 or more records them.
enum class Touched { kSome, kAll };

class Comparison {
public:
    explicit Comparison(int size);

    void Prepare(const Rows& rows, int level, Touched touched, std::mt19937& rng);
    // The searches one by one, both sides, at one depth.
    void CheckSearches(const Rows& rows, int depth);
    // The whole choice: each free cell's score from the engine's search, the
    // scores after refinement and spreading, and the candidates; then the same
    // draw must pick the same cell.
    void CheckChoice(const Rows& rows, std::mt19937& rng);
    // All of it, at a random depth, with random lines touched.
    void Check(const Rows& rows, int level, std::mt19937& rng);

private:
    int size;
    Korvel engine;
    Korvel reference;
    LiteralSearch literal;
};

}  // namespace SearchComparison
