// The screen of a refused datafile, in every rendering type: the reason the
// check logged, a line wider than the screen for a long path, keeps off
// both edges and stands at the foot of the screen, not under the red box in
// its middle.
//
// The case runs this program again under an X server of its own with
// PK_REFUSAL_CHILD set; the child starts the stages up to the GUI, logs a
// start-up line and loads a cut datafile, whose box it tells of.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "level/stage.h"
#include "main/main_stages.h"
#include "shell/display.h"
#include "shell/globaldata.h"
#include "shell/guistyle.h"
#include "tests/program/child_driver.h"
#include "tests/support/allegro_env.h"
#include "tests/support/file_bytes.h"
#include "xo/xofile.h"

namespace {

const char CHILD_VAR[] = "PK_REFUSAL_CHILD";
const char TYPE_VAR[] = "PK_REFUSAL_TYPE";
const char PATH_VAR[] = "PK_REFUSAL_PATH";
constexpr int DEEP = 14;

// The box's rectangle.
void describeBox(xoguiRunParams* p, char* text, size_t size) {
    xoRect r;
    xoguiWindowGetRect(p->window, &r);
    std::snprintf(text, size, "at %d %d %d %d", static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                  static_cast<int>(r.h));
}

}  // namespace

TEST(RefusalScreenChild, Run) {
    if (!std::getenv(CHILD_VAR) || !std::getenv(PATH_VAR)) GTEST_SKIP() << "runs only as the child of the Xvfb case";
    set_uformat(U_ASCII);
    xoInitErrors();
    ASSERT_GE(mainGeneralInit(), 0);
    ASSERT_GE(ioInit(), 0);
    ASSERT_GE(globalDataLoad(), 0);
    childdriver::chooseWindowedDisplay(std::atoi(std::getenv(TYPE_VAR)));
    ASSERT_GE(displayInit(), 0);
    ASSERT_GE(guiInit(), 0);
    childdriver::hookBoxes(describeBox, true);
    childdriver::countFrames();
    const std::string more = " middle=240 foot=" + std::to_string(480 - 2 * text_height(font)) +
                             " height=" + std::to_string(text_height(font));
    childdriver::reportReady(more.c_str());
    xoLog("Setting up frontend subsystem.");
    DATAFILE* d = nullptr;
    xoError r = xoLoadDatafile(&d, std::getenv(PATH_VAR));
    childdriver::report("DONE %s", r < 0 ? "refused" : "loaded");
    childdriver::stopCountingFrames();
    childdriver::unhookBoxes();
    xoUnloadDatafile(d);
    guiShutdown();
    displayShutdown();
    globalDataUnload();
    ioShutdown();
    mainGeneralTeardown();
}

TEST(RefusalScreenXvfb, TheReasonKeepsOffTheEdgesAndFromUnderTheBox) {
    if (!childdriver::haveTools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    // A folder whose name makes the reason, which names the file by its
    // whole path, wider than the screen, while the box stays narrower.
    std::string dir = pkTestTempDir("refusal");
    const std::string deep = dir + "/" + std::string(DEEP, 'd');
    ASSERT_EQ(pkTestRun("mkdir -p '" + deep + "'"), 0);
    const std::string path = deep + "/pkfront.dat";
    const std::string whole = filebytes::readText(pkTestGameDir() + "/datfiles/pkfront.dat");
    ASSERT_TRUE(filebytes::writeText(path, whole.substr(0, whole.size() / 2)));
    for (int type = 1; type <= 4; ++type) {
        SCOPED_TRACE("rendering type " + std::to_string(type));
        const std::string shot = childdriver::buildPath("refusal_screen_" + std::to_string(type) + ".png");
        const std::string vars =
            std::string(TYPE_VAR) + "=" + std::to_string(type) + " " + PATH_VAR + "='" + path + "' " + CHILD_VAR;
        // Lit: the brightest value in a region of the shot, 0 for all black.
        std::ostringstream script;
        script << childdriver::startLines(dir, vars.c_str(), "RefusalScreenChild.Run", 600, 20) << "lit() { convert '"
               << shot << "' -crop $1 +repage -format '%[fx:int(255*maxima)]' info:; }\n"
               << "await 'BOX 1' 3\nframes 8\n"
               << "import -window root '" << shot << "'\n"
               << "set -- $(grep -o 'foot=[0-9]* height=[0-9]*' \"$out\" | tr '=' ' ')\n"
               << "foot=$2; h=$4\n"
               << "set -- $(grep -o 'BOX 1 at [0-9 ]*' \"$out\")\n"
               << "left=$4; right=$(($4 + $6))\n"
               << "echo BOX_SIDES $left $right\n"
               << "echo MIDDLE_OUTSIDE $(lit ${left}x${h}+0+240) $(lit $((640 - right))x${h}+${right}+240)\n"
               << "echo FOOT $(lit 600x${h}+20+$foot)\n"
               << "echo FOOT_EDGES $(lit 8x${h}+0+$foot) $(lit 8x${h}+632+$foot)\n"
               << "focus; press Return\nawait 'DONE' 4\n";
        std::string log, child;
        int status = childdriver::run(dir, script.str(), 90, &log, &child);
        EXPECT_EQ(status, 0) << log << child;
        EXPECT_NE(child.find(childdriver::readyLine(type)), std::string::npos) << child;
        EXPECT_NE(child.find("DONE refused"), std::string::npos) << child;
        EXPECT_NE(log.find("MIDDLE_OUTSIDE 0 0\n"), std::string::npos) << "the reason is under the box\n" << log;
        EXPECT_EQ(log.find("FOOT 0\n"), std::string::npos) << "no reason at the foot\n" << log;
        EXPECT_NE(log.find("FOOT_EDGES 0 0\n"), std::string::npos) << "the reason runs off an edge\n" << log;
    }
    if (!HasFailure()) pkTestRun("rm -rf '" + dir + "'");
}
