/*
 * Plays one 5x5 game per level from 0 to 8, random player moves against the computer's, and checks
 * that each ends in a win or a draw.
 */
#include <gtest/gtest.h>

#include "Korvel.h"
#include "Random.h"

TEST(EngineSmoke, PlaysWholeGamesAtEveryLevel) {
    for (std::int16_t level = 0; level <= 8; ++level) {
        KorvelRandom::Seed(static_cast<std::uint32_t>(level));
        Korvel game(5, false);
        game.SetLevel(level);
        while (!game.gameOver) {
            std::int16_t col = 0, row = 0;
            do {
                col = static_cast<std::int16_t>(KorvelRandom::Next() % 5);
                row = static_cast<std::int16_t>(KorvelRandom::Next() % 5);
            } while (!game.PlayerMove(col, row));
            // The player's mark may already have ended the game.
            if (!game.gameOver) game.ComputerMove();
        }
        EXPECT_TRUE(game.playerWon || game.computerWon || game.IsDraw());
    }
}
