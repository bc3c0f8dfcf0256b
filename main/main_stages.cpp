// The start-up stage table and its unwinding.
#include "main/main_stages.h"

#include <cstring>
#include <new>

#include "main/main_output.h"
#include "platform/input_pump.h"
#include "platform/process_end.h"
#include "cset/cset.h"
#include "frontend/credits.h"
#include "frontend/frontend.h"
#include "frontend/groupfinished.h"
#include "game/spriteanim.h"
#include "game/stage.h"
#include "level/stage.h"
#include "level/tiles.h"
#include "shell/audio.h"
#include "shell/display.h"
#include "shell/globaldata.h"
#include "shell/guistyle.h"

// Holds -1 for each stage whose init succeeded and 0 otherwise; mainShutdown reads these flags to
// decide which shutdowns to run.
int32_t mainStageDone[MAIN_STAGE_COUNT];

// The table's order is the start-up order, and mainShutdown runs it backwards. Each failureMessage
// is a printf format that takes one %s: the error text of the init's result.
static const MainStage mainStageTable[MAIN_STAGE_COUNT] = {
    {"Setting up Pocklets.", mainGeneralInit, mainGeneralTeardown,
     "POCKLETS: Error setting up Pocklets in general: %s\n"},
    {"Setting up IO subsystem.", ioInit, ioShutdown, "POCKLETS: Error setting up Pocklets IO: %s\n"},
    {"Setting up global datafile subsystem.", globalDataLoad, globalDataUnload,
     "POCKLETS: Error setting up Pocklets global datafile: %s\n"},
    {"Setting up graphics subsystem.", displayInit, displayShutdown,
     "POCKLETS: Error setting up Pocklets graphics: %s\n"},
    {"Setting up generic audio subsystem.", audioInit, audioShutdown,
     "POCKLETS: Error setting up Pocklets generic audio: %s\n"
     "If this issue cannot be resolved, try again with both sound and music disabled."},
    {"Setting up sound subsystem.", soundInit, soundShutdown,
     "POCKLETS: Error setting up Pocklets sound-effects: %s\n"
     "If this issue cannot be resolved, try again with sound disabled."},
    {"Setting up music subsystem.", musicInit, musicShutdown,
     "POCKLETS: Error setting up Pocklets music: %s\n"
     "If this issue cannot be resolved, try again with music disabled."},
    {"Setting up GUI subsystem.", guiInit, guiShutdown, "POCKLETS: Error setting up Pocklets GUI: %s\n"},
    {"Setting up sprites.", spritesInit, spritesShutdown, "POCKLETS: Error setting up Pocklets sprites: %s\n"},
    {"Setting up tiles subsystem.", tilesInit, tilesShutdown, "POCKLETS: Error setting up Pocklets tiles: %s\n"},
    {"Setting up levels subsystem.", levelsInit, levelsShutdown, "POCKLETS: Error setting up Pocklets levels: %s\n"},
    {"Setting up frontend subsystem.", frontendInit, frontendShutdown,
     "POCKLETS: Error setting up Pocklets front-end: %s\n"},
    {"Setting up credits-screen subsystem.", creditsInit, creditsShutdown,
     "POCKLETS: Error setting up Pocklets credits-screen component: %s\n"},
    {"Setting up group-finished subsystem.", groupFinishedInit, groupFinishedShutdown,
     "POCKLETS: Error setting up Pocklets group-finished component: %s\n"},
    {"Setting up game subsystem.", gameInit, gameShutdown, "POCKLETS: Error setting up Pocklets game: %s\n"},
    {"Setting up construction-set subsystem.", csetInit, csetShutdown,
     "POCKLETS: Error setting up Pocklets construction-set: %s\n"},
};

static const MainStage* mainStages = mainStageTable;

// Clearing the done flags keeps a previous run's flags from making mainShutdown call shutdowns in
// the newly chosen table.
void mainTestUseStages(const MainStage* stages) {
    mainStages = stages ? stages : mainStageTable;
    std::memset(mainStageDone, 0, sizeof mainStageDone);
}

// Memory the standard library could not get fails the stage as memory the
// game's own code could not get.
static xoError mainInitStage(const MainStage& stage) {
    // A std::bad_alloc thrown by an init becomes XO_ERR_NOMEM, so it takes the same failure path
    // as any other error code.
    try {
        return stage.init();
    } catch (const std::bad_alloc&) {
        return XO_ERR_NOMEM;
    }
}

xoError mainStartup() {
    for (int32_t k = 0; k < MAIN_STAGE_COUNT; k++) {
        const MainStage& stage = mainStages[k];
        // Stage 0 logs its own line: it runs before the log has anywhere to go.
        if (k > 0) xoLog("%s", stage.logLine);
        xoError rc = mainInitStage(stage);
        // Told to end: the stages up so far are undone, no failure is told.
        if (rc == 0 && platformEndSignal()) {
            mainStageDone[k] = -1;
            rc = XO_ERR_ENDED;
        }
        if (rc != 0) {
            // A stage that failed is not marked done, so its own shutdown is called here to undo
            // its partial setup. mainShutdown then takes down the earlier stages. For example, if
            // the graphics stage (index 3) fails, displayShutdown runs first, then the shutdowns
            // of stages 2, 1 and 0.
            if (!mainStageDone[k]) stage.shutdown();
            mainShutdown();
            // An ended start-up prints nothing; the caller prints the farewell instead.
            if (rc != XO_ERR_ENDED) mainPrint(stage.failureMessage, xoGetErrorString(rc));
            return rc;
        }
        mainStageDone[k] = -1;
    }
    xoLog("Starting Pocklets...");
    // The input pump starts only after every stage is up, so it sees a finished setup.
    platformInputPumpStart();
    return XO_OK;
}

void mainShutdown() {
    // The pump gives the library's thread back before any stage comes down.
    platformInputPumpStop();
    for (int32_t k = MAIN_STAGE_COUNT - 1; k >= 0; k--)
        if (mainStageDone[k]) mainStages[k].shutdown();
}
