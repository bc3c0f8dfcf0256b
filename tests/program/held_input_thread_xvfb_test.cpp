// With the stages started on X, the library's input thread is held (with
// no digital sound the whole thread, with sound only its reading of input);
// the program still ends as it is told. Sent SIGTERM, its screen loop ends
// and it shuts down, not aborted by the library's handler; an exit() ends
// it, without waiting for the thread forever. An end signal ends the still
// wait for input at once, whichever thread takes it, and is no input. With
// a sound driver the still wait is there too: what comes waits for the
// game's own thread, and the sound plays on.
//
// The case runs this program again under an X server of its own with PK_HELD_THREAD_CHILD
// set to the way out the child then takes.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <allegro.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "main/main_stages.h"
#include "platform/input_pump.h"
#include "platform/process_end.h"
#include "shell/audio.h"
#include "shell/settings.h"
#include "shell/screen.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sound_recording.h"

namespace {

const char CHILD_VAR[] = "PK_HELD_THREAD_CHILD";

struct WayOut {
    const char* name;
    int status;        // the exit status the shell tells
    const char* said;  // a line the child tells, or null
};

// Reads what the start-up left to read, until a while goes by with nothing.
void readUntilQuiet() {
    for (int i = 0; i < 50 && platformWaitForInput(200) != 0; ++i) platformPumpInput();
}

// Waits long for input while another thread sends SIGTERM, to the waiting
// thread or to itself, and tells what the wait said.
void waitThroughSigterm(bool toTheWaiter) {
    readUntilQuiet();
    const pthread_t waiter = pthread_self();
    std::thread sender([waiter, toTheWaiter]() {
        usleep(200 * 1000);
        if (toTheWaiter) pthread_kill(waiter, SIGTERM);
        else raise(SIGTERM);
    });
    // The watchdog ends the child 5 s after the signal: a wait that goes on
    // never tells.
    const int r = platformWaitForInput(60 * 1000);
    childdriver::report("WOKE %d", r);
    sender.join();
    mainShutdown();
    std::exit(128 + platformEndSignal());
}

// The pointer moved by another client; what the wait and the game's thread
// see of it, and a sound effect played meanwhile.
void heldWithSound() {
    childdriver::report("DIGI %d", digi_driver && digi_driver->id != DIGI_NONE ? 1 : 0);
    readUntilQuiet();
    childdriver::report("STILL WAIT %d", platformWaitForInput(0));
    Display* other = XOpenDisplay(nullptr);
    if (!other) return childdriver::report("NO DISPLAY");
    const int before = mouse_x;
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 100, 100);
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 300, 200);
    XSync(other, False);
    // The library's thread would have read it within a millisecond or two.
    usleep(300 * 1000);
    childdriver::report("UNREAD %d", mouse_x == before ? 1 : 0);
    childdriver::report("CAME %d", platformWaitForInput(5000));
    platformPumpInput();
    childdriver::report("READ %d", mouse_x != before ? 1 : 0);
    XCloseDisplay(other);
    childdriver::report("EFFECT %d", soundPlayAt(SOUND_DELAY_CAPTURES, 320, 240) ? 1 : 0);
    rest(1500);
}

}  // namespace

TEST(HeldInputThreadChild, Run) {
    const char* how = std::getenv(CHILD_VAR);
    if (!how) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    childdriver::chooseWindowedDisplay();
    const bool sound = std::strcmp(how, "sound") == 0;
    enablesoundeffects = sound ? -1 : 0;
    enablemusic = 0;
    ASSERT_GE(mainStartup(), 0);
    childdriver::report("READY");
    if (std::strcmp(how, "sigterm") == 0) {
        raise(SIGTERM);
        // A screen that never ends by itself.
        static const ScreenOps idle = {screenReturnZero,    screenNoOp,       screenReturnZero,
                                       screenForwardUpdate, screenReturnZero, screenReturnZero};
        xoError rc = screenRun(&idle, nullptr);
        mainShutdown();
        std::exit(rc == SCREEN_ERR_ENDED ? 128 + platformEndSignal() : 1);
    }
    if (std::strcmp(how, "exit") == 0) std::exit(0);
    if (std::strcmp(how, "wake-waiter") == 0) waitThroughSigterm(true);
    if (std::strcmp(how, "wake-other") == 0) waitThroughSigterm(false);
    if (sound) heldWithSound();
    childdriver::report("DONE");
    mainShutdown();
}

namespace {

// The child's output and the status the shell tells, for a run of the child
// with `way` and the given lines before its command.
std::string runChild(const std::string& dir, const char* way, const std::string& before = "") {
    const std::string script = dir + "/run.sh";
    std::ofstream(script) << "export TMPDIR='" << dir << "' XDG_RUNTIME_DIR='" << dir << "'\n"
                          << before << CHILD_VAR << "=" << way << " timeout -s KILL 30 '" << childdriver::selfPath()
                          << "' --gtest_filter=HeldInputThreadChild.Run\n"
                          << "echo STATUS $?\n";
    std::string log;
    pkTestRun(pkTestXvfbRun() + "sh '" + script + "'", &log);
    return log;
}

}  // namespace

TEST(HeldInputThreadXvfb, TheProgramEndsAsItIsTold) {
    if (pkTestRun("command -v Xvfb") != 0) GTEST_SKIP() << "Xvfb is not installed";
    const WayOut ways[] = {
        {"sigterm", 128 + SIGTERM, nullptr},
        {"exit", 0, nullptr},
        // Broken into by the signal: no input came.
        {"wake-waiter", 128 + SIGTERM, "WOKE 0\n"},
        // Another thread took it: the wait ends all the same.
        {"wake-other", 128 + SIGTERM, "WOKE 0\n"},
    };
    for (const WayOut& w : ways) {
        SCOPED_TRACE(w.name);
        std::string dir = pkTestTempDir("held_thread");
        const std::string log = runChild(dir, w.name);
        EXPECT_NE(log.find("READY"), std::string::npos) << log;
        EXPECT_NE(log.find("STATUS " + std::to_string(w.status) + "\n"), std::string::npos) << log;
        if (w.said) {
            EXPECT_NE(log.find(w.said), std::string::npos) << log;
        }
        pkTestRun("rm -rf '" + dir + "'");
    }
}

TEST(HeldInputThreadXvfb, WithSoundTheStillWaitIsThereAndTheSoundPlays) {
    if (pkTestRun("command -v Xvfb") != 0) GTEST_SKIP() << "Xvfb is not installed";
    std::string dir = pkTestTempDir("held_sound");
    const std::string out = dir + "/out.raw";
    soundrecording::pointAlsaAt(dir, out);
    const std::string log = runChild(dir, "sound", "export HOME='" + dir + "'\n");
    for (const char* line :
         {"DIGI 1\n", "STILL WAIT 0\n", "UNREAD 1\n", "CAME 1\n", "READ 1\n", "EFFECT 1\n", "STATUS 0\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    const filebytes::Bytes raw = filebytes::readAll(out);
    EXPECT_GT(soundrecording::soundingWords(raw), raw.size() / 200) << "the recording is silent\n" << log;
    pkTestRun("rm -rf '" + dir + "'");
}
