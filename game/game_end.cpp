// The end of a level: the outcome box, then the working state is freed.
#include <cstdio>
#include <cstring>

#include "game/counters.h"
#include "game/game_enter.h"
#include "game/game_state.h"
#include "shell/audio.h"
#include "shell/guistyle.h"
#include "shell/screen.h"
#include "shell/sound_slots.h"
#include "xo/xogfx.h"
#include "xo/xoutil.h"

// The flags are checked in priority order: quit, won, failed. Anything else counts as running out
// of time.
GamePlayOutcome gameOutcome() {
    // Quitting outweighs winning.
    if (gameQuit) return GAME_OUTCOME_QUIT;
    if (gameWon) return GAME_OUTCOME_WON;
    if (gameFailed) return GAME_OUTCOME_FAILED;
    return GAME_OUTCOME_OUT_OF_TIME;
}

// Fills the outcome texts; returns the button label.
static const char* gameFormatOutcome(GamePlayOutcome outcome, const char* timeText) {
    // n is the number of pocklets still needed, and s is its plural suffix, shared by the three
    // failure texts.
    const int32_t n = static_cast<int32_t>(stillNeededGet(COUNTER_SIDE_POCKLETS));
    const char* s = xoPluralSuffix(n);
    if (outcome == GAME_OUTCOME_QUIT) {
        std::snprintf(gameOutcomeTitle, sizeof gameOutcomeTitle, "Level failed (quit)");
        std::snprintf(gameOutcomeText, sizeof gameOutcomeText,
                      "Game exited by player. You still had to get %d more pocklet%s to the end to complete the "
                      "level, and you had %s left.",
                      n, s, timeText);
        return "Waaaah!";
    }
    if (outcome == GAME_OUTCOME_WON) {
        const int32_t target = gameLevel->pockletTarget;
        // A missing finished message becomes an empty string, and the blank-line separator is
        // added only when the message has text.
        const char* finished = gameLevel->finishedMessage ? gameLevel->finishedMessage : "";
        std::snprintf(gameOutcomeTitle, sizeof gameOutcomeTitle, "Congratulations!");
        std::snprintf(gameOutcomeText, sizeof gameOutcomeText,
                      "You got %s %d pocklet%s needed to complete the level, and you still had %s left.%s%s",
                      target == 1 ? "the" : "all", target, xoPluralSuffix(target), timeText, finished[0] ? "\n\n" : "",
                      finished);
        return "Whoopee!";
    }
    if (outcome == GAME_OUTCOME_FAILED) {
        std::snprintf(gameOutcomeTitle, sizeof gameOutcomeTitle, "Level failed (no more pocklets or pocklet-eggs)");
        std::snprintf(gameOutcomeText, sizeof gameOutcomeText,
                      "Oh dear! You still had to get %d more pocklet%s to the end to complete the level, and you "
                      "had %s left.",
                      n, s, timeText);
        return "Waaaah!";
    }
    // Running out of time leaves no time to report, so timeText is not used here.
    std::snprintf(gameOutcomeTitle, sizeof gameOutcomeTitle, "Level failed (out of time)");
    std::snprintf(gameOutcomeText, sizeof gameOutcomeText,
                  "Out of time! You still had to get %d more pocklet%s to the end to complete the level, and you "
                  "ran out of time.",
                  n, s);
    return "Waaaah!";
}

// Shows the outcome box for the level that has just ended, then frees the working state. It does
// nothing when no level is being played.
void gameEndLevel() {
    if (!gameLevel) return;
    const GamePlayOutcome outcome = gameOutcome();
    if (ScreenNode* top = screenTop()) screenInvalidate(top);
    const uint32_t L = gameLevel->speed;
    char timeText[32];
    // gameTimeLeft counts steps, at gameLevel->speed steps per second. With speed 60 and 9000
    // steps left, 9000/3600 gives 2 minutes and (9000/60)%60 gives 30 seconds, so the text is
    // "2:30".
    std::snprintf(timeText, sizeof timeText, "%d:%02d", static_cast<int>(gameTimeLeft / (L * 60)),
                  static_cast<int>((gameTimeLeft / L) % 60));
    const char* button = gameFormatOutcome(outcome, timeText);
    // Only running out of time plays the level-lost sound, placed at the top-right screen corner.
    if (outcome == GAME_OUTCOME_OUT_OF_TIME) soundPlayAt(SOUND_LEVEL_LOST, xoGetScreenWidth() - 1, 0);
    if (guiStyleNormal)
        xoguiMessageBox(guiStyleNormal, button, gameOutcomeTitle, XOGUI_WINDOW_CENTRE, "%s", gameOutcomeText);
    musicStop();
    // Freeing comes last, because the texts above still read gameLevel.
    gameFreeWorkingState();
}
