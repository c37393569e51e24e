// The table of remembered answers: an answer comes back only for exactly the
// question it was stored for, within the depths it settles, until the table
// is cleared.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "AnswerTable.h"

namespace {

using Question = AnswerTable::Question;

TEST(AnswerTable, AnswersOnlyTheDepthsItKnows) {
    AnswerTable table;
    const Question question{0x0F, 0xF0, 3};
    EXPECT_EQ(table.Find(question, 5), AnswerTable::kUnknown);
    table.Store(question, 4, false);
    table.Store(question, 7, true);
    // Monotone in the depth: false up to 4, true from 7, unknown between.
    EXPECT_EQ(table.Find(question, 1), 0);
    EXPECT_EQ(table.Find(question, 4), 0);
    EXPECT_EQ(table.Find(question, 5), AnswerTable::kUnknown);
    EXPECT_EQ(table.Find(question, 6), AnswerTable::kUnknown);
    EXPECT_EQ(table.Find(question, 7), 1);
    EXPECT_EQ(table.Find(question, 8), 1);
    table.Clear();
    EXPECT_EQ(table.Find(question, 8), AnswerTable::kUnknown);
    EXPECT_EQ(table.Find(question, 1), AnswerTable::kUnknown);
}

// Among many questions that differ from stored ones in a single part, some
// share a stored one's place in the table; none may take its answer.
TEST(AnswerTable, NeverAnswersAnotherQuestion) {
    std::mt19937_64 rng(3);
    AnswerTable table;
    std::vector<Question> stored;
    for (int i = 0; i < 3000; ++i) {
        stored.push_back({rng(), rng(), static_cast<int>(rng() % 64)});
        table.Store(stored.back(), 8, true);
    }
    for (const Question& known : stored) {
        std::vector<Question> asked;
        for (int i = 0; i < 10; ++i) {
            asked.push_back({rng(), known.defender, known.cell});
            asked.push_back({known.attacker, rng(), known.cell});
        }
        for (int cell = 0; cell <= AnswerTable::kAnyCell; ++cell) {
            if (cell != known.cell) asked.push_back({known.attacker, known.defender, cell});
        }
        for (const Question& question : asked)
            ASSERT_EQ(table.Find(question, 8), AnswerTable::kUnknown);
    }
    EXPECT_EQ(table.Find(stored.back(), 8), 1);
}

// A new table, which may well get an old one's memory back, must know
// nothing, and then remember what it is told.
TEST(AnswerTable, NewTableKnowsNothingOfAnOldOne) {
    std::mt19937_64 rng(5);
    std::vector<Question> questions;
    for (int i = 0; i < 20000; ++i)
        questions.push_back({rng(), rng(), static_cast<int>(rng() % 64)});
    for (int round = 0; round < 3; ++round) {
        AnswerTable table;
        for (const Question& question : questions)
            ASSERT_EQ(table.Find(question, 8), AnswerTable::kUnknown) << "round " << round;
        table.Store(questions[0], 8, true);
        for (const Question& question : questions) {
            ASSERT_EQ(table.Find(question, 8),
                      &question == &questions[0] ? 1 : AnswerTable::kUnknown)
                << "round " << round;
        }
        for (const Question& question : questions)
            table.Store(question, 8, true);
        EXPECT_EQ(table.Find(questions.back(), 8), 1);
    }
}

}  // namespace
