// Times the computer's choice of cell (everything its move does before the
// random pick) with the literal reading of the search and with the engine's
// own, on the same positions in the same run, then prints both times, their
// ratio and the slowest case of each, and the engine's memory. The engine is
// timed twice: on an engine that has chosen before, and as the first move of
// a new engine, as after a change of board size.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BoardText.h"
#include "Korvel.h"
#include "LeastTimeReporter.h"
#include "LiteralSearch.h"

namespace {

struct Case {
    std::string name;
    int size;
    int level;
    BoardText::Rows board;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int size = 3; size <= 13; ++size) {
        for (int level : {1, 4, 8}) {
            cases.push_back({"empty " + std::to_string(size) + "x" + std::to_string(size) + " L" +
                                 std::to_string(level),
                             size, level, BoardText::Empty(size)});
        }
    }
    cases.push_back({"empty 4x4 L7", 4, 7, BoardText::Empty(4)});
    for (int cell = 0; cell < 16; ++cell) {
        Case c{"4x4 L8 P at " + std::to_string(cell % 4) + "," + std::to_string(cell / 4), 4, 8,
               BoardText::Empty(4)};
        c.board[cell / 4][cell % 4] = Korvel::kPlayer;
        cases.push_back(c);
    }
    for (int cell : {0, 1, 2, 6, 7, 12}) {  // the 5 x 5 cells up to symmetry
        Case c{"5x5 L8 P at " + std::to_string(cell % 5) + "," + std::to_string(cell / 5), 5, 8,
               BoardText::Empty(5)};
        c.board[cell / 5][cell % 5] = Korvel::kPlayer;
        cases.push_back(c);
    }
    // The slowest positions found for the engine by timing every 4 x 4 board
    // with up to four marks of each side, every 5 x 5 board with up to three
    // and with four or five of one side and none of the other, every 6 x 6
    // board with three or four of one side and none of the other, and samples
    // of larger boards and of 5 x 5 boards with five to ten marks of one side
    // and none to two of the other: one side holds three marks or more and
    // the other none, or one. No game reaches such a board, as the sides take
    // turns; a board written from outside can. "Blocking" is the board where
    // the player's forced line makes the computer look for the cells that
    // stop it.
    const std::vector<std::pair<std::string, BoardText::Rows>> slowest = {
        {"4x4 L8 P3 slowest", {"....", "...P", ".P..", "..P."}},
        {"4x4 L8 P3 second", {"....", "..P.", "...P", ".P.."}},
        {"4x4 L8 P3 blocking", {"....", "..P.", "..P.", ".P.."}},
        {"4x4 L8 C3 slowest", {"....", "...C", ".C..", "..C."}},
        {"4x4 L8 C3 second", {"....", "..C.", "...C", ".C.."}},
        {"4x4 L8 C4 slowest", {"....", "...C", "C...", ".CC."}},
        {"4x4 L8 C3 P1 slowest", {"....", ".C.C", "C..P", "...."}},
        {"4x4 L8 C1 P3 slowest", {"....", ".P.P", "P..C", "...."}},
        {"5x5 L8 C3 P1 slowest", {".....", ".C...", "CP...", "C....", "....."}},
        {"5x5 L8 C4 slowest", {"C.C.C", ".C...", ".....", ".....", "....."}},
        {"5x5 L8 C5 slowest", {"C..CC", "....C", ".....", "C....", "....."}},
        {"5x5 L8 C6 slowest", {"C.C..", "..C..", "..CCC", ".....", "....."}},
        {"5x5 L8 C6 second", {"..C.C", ".....", "..CC.", "....C", "..C.."}},
        {"5x5 L8 C7 slowest", {".C...", "C....", ".C...", "CC...", "..CC."}},
        {"5x5 L8 C8 slowest", {"....C", "....C", "C..C.", "..C.C", ".C.C."}},
        {"5x5 L8 P7 slowest", {"...P.", "..PP.", "..PP.", ".....", ".PP.."}},
        {"5x5 L8 C3 slowest", {"..C..", ".....", ".....", "..C..", "..C.."}},
        {"5x5 L8 P3 slowest", {".....", "..P..", ".....", ".....", "..PP."}},
        {"6x6 L8 C4 slowest", {"CC....", "......", "......", "......", "......", "C.C..."}},
        {"6x6 L8 P3 slowest", {"P.P...", "......", "..P...", "......", "......", "......"}},
        {"6x6 L8 C1 slowest", {"......", "C.....", "......", "......", "......", "......"}},
        {"6x6 L8 P1 slowest", {"......", "......", "......", "......", "......", ".P...."}},
    };
    for (const auto& [name, rows] : slowest)
        cases.push_back({name, static_cast<int>(rows.size()), 8, rows});
    // Mid-game positions of seeded games: a third and a half of the way in.
    std::mt19937 rng(20261218);
    for (int size = 3; size <= 13; ++size) {
        const auto game = BoardText::PlayRandomGame(size, rng);
        for (std::size_t at : {game.size() / 3, game.size() / 2}) {
            cases.push_back({"mid-game " + std::to_string(size) + "x" + std::to_string(size) +
                                 " ply " + std::to_string(at) + " L8",
                             size, 8, game[at]});
        }
    }
    return cases;
}

void Prepare(Korvel& game, const Case& c) {
    BoardText::SetBoard(game, c.board);
    game.SetLevel(static_cast<std::int16_t>(c.level));
}

void Literal(benchmark::State& state, const Case& c) {
    Korvel game(static_cast<std::int16_t>(c.size), false);
    Prepare(game, c);
    LiteralSearch literal(game);
    for (auto _ : state)
        benchmark::DoNotOptimize(literal.ChooseCandidates());
}

void Engine(benchmark::State& state, const Case& c) {
    Korvel game(static_cast<std::int16_t>(c.size), false);
    Prepare(game, c);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.ChooseCandidates());
}

// The first move after a change of board size: a new engine each time, whose
// answer table has not been used yet. Its construction is timed too.
void FirstMove(benchmark::State& state, const Case& c) {
    for (auto _ : state) {
        Korvel game(static_cast<std::int16_t>(c.size), false);
        Prepare(game, c);
        benchmark::DoNotOptimize(game.ChooseCandidates());
    }
}

// Heap in use, as the C library counts it: small blocks and mapped ones.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What an engine holds after a level-8 choice on `c`'s board: everything it
// allocated, its answer table included. Nothing is freed during a move.
std::size_t EngineBytes(const Case& c) {
    const std::size_t before = HeapInUse();
    Korvel game(static_cast<std::int16_t>(c.size), false);
    BoardText::SetBoard(game, c.board);
    game.SetLevel(8);
    game.ChooseCandidates();
    return HeapInUse() - before;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark((c.name + "/literal").c_str(), Literal, c)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
        benchmark::RegisterBenchmark((c.name + "/engine").c_str(), Engine, c)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
        benchmark::RegisterBenchmark((c.name + "/first").c_str(), FirstMove, c)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
    }
    LeastTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-28s %12s %12s %12s %9s\n", "case", "literal ms", "engine ms", "first ms",
                "ratio");
    const Case* slowestLiteral = nullptr;
    const Case* slowestEngine = nullptr;
    // And the same among the boards a game can reach, where the two sides'
    // marks differ by one at most.
    const Case* slowestLiteralInPlay = nullptr;
    const Case* slowestEngineInPlay = nullptr;
    auto inPlay = [](const Case& c) {
        return std::abs(BoardText::Marks(c.board, Korvel::kComputer) -
                        BoardText::Marks(c.board, Korvel::kPlayer)) <= 1;
    };
    auto time = [&](const Case& c, const char* kind) {
        auto it = reporter.seconds.find(c.name + "/" + kind);
        return it == reporter.seconds.end() ? -1.0 : it->second;
    };
    // The engine's time for a case: the slower of a move on a used engine and
    // the first move of a new one.
    auto engineTime = [&](const Case& c) { return std::max(time(c, "engine"), time(c, "first")); };
    for (const Case& c : cases) {
        const double literal = time(c, "literal");
        const double engine = time(c, "engine");
        const double first = time(c, "first");
        if (literal < 0 || engine < 0 || first < 0) continue;
        std::printf("%-28s %12.4f %12.4f %12.4f %8.1fx\n", c.name.c_str(), literal * 1e3,
                    engine * 1e3, first * 1e3, literal / engineTime(c));
        auto note = [&](const Case*& slowestL, const Case*& slowestE) {
            if (!slowestL || literal > time(*slowestL, "literal")) slowestL = &c;
            if (!slowestE || engineTime(c) > engineTime(*slowestE)) slowestE = &c;
        };
        note(slowestLiteral, slowestEngine);
        if (inPlay(c)) note(slowestLiteralInPlay, slowestEngineInPlay);
    }
    auto summary = [&](const char* boards, const Case* slowestL, const Case* slowestE) {
        if (!slowestL || !slowestE) return;
        std::printf("\n%s\n", boards);
        std::printf("slowest literal: %s, %.1f ms (engine %.3f ms there)\n", slowestL->name.c_str(),
                    time(*slowestL, "literal") * 1e3, engineTime(*slowestL) * 1e3);
        std::printf("slowest engine:  %s, %.3f ms (literal %.1f ms there)\n",
                    slowestE->name.c_str(), engineTime(*slowestE) * 1e3,
                    time(*slowestE, "literal") * 1e3);
        std::printf("slowest literal / slowest engine: %.1fx\n",
                    time(*slowestL, "literal") / engineTime(*slowestE));
    };
    summary("every case:", slowestLiteral, slowestEngine);
    summary("the boards a game can reach (marks differ by one at most):", slowestLiteralInPlay,
            slowestEngineInPlay);
    std::printf("\nengine memory after a level-8 choice, the largest over this size's cases:\n");
    for (int size = 3; size <= 13; ++size) {
        std::size_t most = 0;
        for (const Case& c : cases) {
            if (c.size == size) most = std::max(most, EngineBytes(c));
        }
        std::printf("  %2dx%-2d %8.2f MiB\n", size, size, most / 1048576.0);
    }
    benchmark::Shutdown();
    return 0;
}
