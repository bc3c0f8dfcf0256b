// Key and button edges between polls.
#include "xo/xoinput.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "tests/support/allegro_env.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    xoInputRaw raw;
    void use(int32_t buttons, int32_t virtualButtons) {
        std::memset(&raw, 0, sizeof raw);
        xoInputTestUse(&raw, buttons, virtualButtons);
    }
    void SetUp() override { use(3, 0); }
    void TearDown() override { xoInputTestUse(nullptr, 1, 0); }
    uint32_t nibble(int32_t n) const { return (xoPDButtonStateFlags >> (4 * (n - 1))) & 0xFu; }
};

TEST_F(InputTest, KeyEdgesLastOnePoll) {
    struct Step {
        char down;
        int32_t heldDown, heldUp, pressed, released;
    } steps[] = {
        {0, 0, 1, 0, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 1, 0, 1}, {0, 0, 1, 0, 0},
    };
    int i = 0;
    for (const Step& s : steps) {
        raw.key[KEY_A] = s.down;
        xoPollInput();
        SCOPED_TRACE(i++);
        EXPECT_EQ(xoKeyHeldDown(KEY_A) != 0, s.heldDown != 0);
        EXPECT_EQ(xoKeyHeldUp(KEY_A), s.heldUp);
        EXPECT_EQ(xoKeyPressed(KEY_A), s.pressed);
        EXPECT_EQ(xoKeyReleased(KEY_A), s.released);
        // Repeated queries between polls see the same snapshot.
        EXPECT_EQ(xoKeyPressed(KEY_A), s.pressed);
    }
    EXPECT_EQ(xoKeyHeldDown(KEY_B), 0);
}

// Presses told by the keyboard between polls, each seen once: one poll down
// and the next up, however many came between two polls. A repeat while held
// is no new press.
TEST_F(InputTest, EveryToldPressIsSeenOnce) {
    struct Step {
        const char* told;  // d: A went down, u: A went up, before the poll
        char raw;          // A down at the poll
        int32_t heldDown, pressed, released;
    };
    struct Case {
        const char* name;
        Step steps[6];
    } cases[] = {
        {"a tap between two polls", {{"du", 0, 1, 1, 0}, {"", 0, 0, 0, 1}, {"", 0, 0, 0, 0}}},
        {"two taps between two polls",
         {{"dudu", 0, 1, 1, 0}, {"", 0, 0, 0, 1}, {"", 0, 1, 1, 0}, {"", 0, 0, 0, 1}, {"", 0, 0, 0, 0}}},
        {"held, with the system's repeats",
         {{"d", 1, 1, 1, 0}, {"dd", 1, 1, 0, 0}, {"d", 1, 1, 0, 0}, {"u", 0, 0, 0, 1}, {"", 0, 0, 0, 0}}},
        {"let go and pressed again between two polls",
         {{"d", 1, 1, 1, 0}, {"ud", 1, 0, 0, 1}, {"", 1, 1, 1, 0}, {"u", 0, 0, 0, 1}}},
        {"a tap in the poll after one", {{"du", 0, 1, 1, 0}, {"du", 0, 0, 0, 1}, {"", 0, 1, 1, 0}, {"", 0, 0, 0, 1}}},
        // Up with no word from the keyboard (the window lost the focus).
        {"let go unseen, then pressed", {{"d", 1, 1, 1, 0}, {"", 0, 0, 0, 1}, {"d", 1, 1, 1, 0}}},
    };
    for (const Case& c : cases) {
        use(3, 0);
        SCOPED_TRACE(c.name);
        int i = 0;
        for (const Step& s : c.steps) {
            if (!s.told) break;
            for (const char* t = s.told; *t; t++) xoInputTestKeyEvent(*t == 'd' ? KEY_A : KEY_A | 0x80);
            raw.key[KEY_A] = s.raw;
            xoPollInput();
            SCOPED_TRACE(i++);
            EXPECT_EQ(xoKeyHeldDown(KEY_A) != 0, s.heldDown != 0);
            EXPECT_EQ(xoKeyPressed(KEY_A), s.pressed);
            EXPECT_EQ(xoKeyReleased(KEY_A), s.released);
        }
        EXPECT_EQ(xoKeyHeldDown(KEY_B), 0);
    }
}

// A nested loop ended by a key or click: what went down or up in it is
// held or free after the settle, with no edge for the loop below. A button
// still held reads as up below: its press was the nested loop's.
TEST_F(InputTest, SettleLeavesNoEdges) {
    struct Row {
        char keyBefore, keyAfter;
        int32_t buttonsBefore, buttonsAfter;
        int32_t keyHeld, buttonHeld;
    } rows[] = {
        {0, 1, 0, 0, 1, 0},  // Esc or Enter that closed a dialog, still held
        {1, 0, 1, 0, 0, 0},  // the key and click that opened it, let go inside
        {0, 0, 0, 1, 0, 0},  // a button still held
        {1, 1, 1, 1, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(&r - rows);
        raw.key[KEY_ESC] = r.keyBefore;
        raw.buttons = r.buttonsBefore;
        xoPollInput();
        raw.key[KEY_ESC] = r.keyAfter;
        raw.buttons = r.buttonsAfter;
        raw.mickeyX = 7;
        xoSettleInput();
        EXPECT_EQ(xoKeyPressed(KEY_ESC), 0);
        EXPECT_EQ(xoKeyReleased(KEY_ESC), 0);
        EXPECT_EQ(xoPDButtonPressed(1), 0);
        EXPECT_EQ(xoPDButtonReleased(1), 0);
        EXPECT_EQ(xoKeyHeldDown(KEY_ESC) != 0, r.keyHeld != 0);
        EXPECT_EQ(xoPDButtonHeldDown(1) != 0, r.buttonHeld != 0);
        EXPECT_EQ(xoMickeyX, 0);
        // The next poll sees only what changes after the settle.
        raw.mickeyX = 0;
        xoPollInput();
        EXPECT_EQ(xoKeyPressed(KEY_ESC), 0);
        EXPECT_EQ(xoPDButtonPressed(1), 0);
    }
}

// The edges of a poll used up within its pass: the rest of the pass sees
// none, what stays down stays down, and a key or button that went down
// after the poll is pressed at the next one.
TEST_F(InputTest, ConsumedEdgesLeaveLaterPressesToTheNextPoll) {
    raw.key[KEY_ESC] = 1;
    raw.buttons = 1;
    raw.mickeyX = 5;
    raw.z = 2;
    xoPollInput();
    ASSERT_EQ(xoKeyPressed(KEY_ESC), 1);
    ASSERT_EQ(xoPDButtonPressed(1), 1);
    // I goes down while the pass goes on.
    xoInputTestKeyEvent(KEY_I);
    raw.key[KEY_I] = 1;
    xoConsumeInputEdges();
    EXPECT_EQ(xoKeyPressed(KEY_ESC), 0);
    EXPECT_EQ(xoPDButtonPressed(1), 0);
    EXPECT_EQ(xoKeyPressed(KEY_I), 0);
    EXPECT_NE(xoKeyHeldDown(KEY_ESC), 0);
    EXPECT_NE(xoPDButtonHeldDown(1), 0);
    EXPECT_EQ(xoMickeyX, 0);
    EXPECT_EQ(xoMickeyZ, 0);
    raw.mickeyX = 0;
    xoPollInput();
    EXPECT_EQ(xoKeyPressed(KEY_I), 1);
    EXPECT_EQ(xoKeyPressed(KEY_ESC), 0);
    EXPECT_EQ(xoPDButtonPressed(1), 0);
    EXPECT_EQ(xoMickeyZ, 0);
}

// The click that ended a nested loop, held on through the settle: the loop
// below sees neither it nor its release, and the next press is its own.
TEST_F(InputTest, AButtonHeldThroughASettleIsNoPressBelow) {
    struct Step {
        int32_t buttons;
        uint32_t nib1, nib2;
    } steps[] = {
        {3, 0x0, 0x0},  // both still held
        {2, 0x0, 0x0},  // the first let go: no release
        {3, 0x5, 0x0},  // and pressed again: a press of its own
        {1, 0x3, 0x0}, {0, 0xA, 0x0}, {2, 0x0, 0x5},
    };
    raw.buttons = 3;
    xoPollInput();
    xoSettleInput();
    EXPECT_EQ(xoPDButtonHeldDown(0), 0);
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        raw.buttons = s.buttons;
        xoPollInput();
        EXPECT_EQ(nibble(1), s.nib1);
        EXPECT_EQ(nibble(2), s.nib2);
    }
    // Held through two settles, one inside the other, it is still not seen.
    raw.buttons = 1;
    xoPollInput();
    xoSettleInput();
    xoSettleInput();
    xoPollInput();
    EXPECT_EQ(nibble(1), 0x0u);
    // Virtual buttons come from the held left one: none of them is down.
    use(1, -1);
    raw.key[KEY_LSHIFT] = 1;
    raw.buttons = 1;
    xoPollInput();
    EXPECT_EQ(xoPDButtonHeldDown(2), 2);
    xoSettleInput();
    xoPollInput();
    EXPECT_EQ(xoPDButtonHeldDown(0), 0);
    raw.buttons = 0;
    xoPollInput();
    EXPECT_EQ(xoPDButtonReleased(0), 0);
}

TEST_F(InputTest, KeysOutsideTheTableReadAsUp) {
    EXPECT_EQ(xoKeyHeldDown(-1), 0);
    EXPECT_EQ(xoKeyPressed(XO_KEY_COUNT), 0);
    EXPECT_EQ(xoKeyHeldUp(500), 0);
}

TEST_F(InputTest, ButtonNibblesThroughPolls) {
    // down, down before, went down, went up
    struct Step {
        int32_t buttons;
        uint32_t nib1;
    } steps[] = {{1, 0x5}, {1, 0x3}, {0, 0xA}, {0, 0x0}, {1, 0x5}};
    int i = 0;
    for (const Step& s : steps) {
        raw.buttons = s.buttons;
        xoPollInput();
        SCOPED_TRACE(i++);
        EXPECT_EQ(nibble(1), s.nib1);
        EXPECT_EQ(nibble(2), 0u);
    }
}

TEST_F(InputTest, ButtonDownAndUpBetweenPollsShowsNoEdge) {
    xoPollInput();
    raw.buttons = 1;
    raw.buttons = 0;
    xoPollInput();
    EXPECT_EQ(xoPDButtonPressed(1), 0);
    EXPECT_EQ(xoPDButtonReleased(1), 0);
    EXPECT_EQ(xoPDButtonStateFlags, 0u);
}

TEST_F(InputTest, ButtonQueriesAndAnyButton) {
    raw.buttons = 2 | 4;  // buttons 2 and 3
    xoPollInput();
    EXPECT_EQ(xoPDButtonHeldDown(0), 2);
    EXPECT_EQ(xoPDButtonPressed(0), 2);
    EXPECT_EQ(xoPDButtonHeldDown(3), 3);
    EXPECT_EQ(xoPDButtonHeldDown(1), 0);
    EXPECT_EQ(xoPDButtonHeldUp(1), 1);
    EXPECT_EQ(xoPDButtonHeldUp(2), 0);
    EXPECT_EQ(xoPDButtonReleased(0), 0);
    raw.buttons = 4;
    xoPollInput();
    EXPECT_EQ(xoPDButtonReleased(0), 2);
    EXPECT_EQ(xoPDButtonPressed(0), 0);
    EXPECT_EQ(xoPDButtonHeldDown(0), 3);
}

TEST_F(InputTest, ButtonsBeyondTheCountAreNeverSet) {
    raw.buttons = 0xFF;
    xoPollInput();
    EXPECT_EQ(xoPDButtonHeldDown(3), 3);
    EXPECT_EQ(xoPDButtonHeldDown(4), 0);
    EXPECT_EQ(xoPDButtonHeldUp(4), 4);
    EXPECT_EQ(xoPDButtonHeldUp(8), 8);
    EXPECT_EQ(xoPDButtonStateFlags >> 12, 0u);
}

TEST_F(InputTest, VirtualButtonsFromShiftAndCtrl) {
    use(1, -1);  // one-button mouse: four buttons
    struct Case {
        int lshift, rshift, lctrl, rctrl;
        int32_t heldAny;
    } cases[] = {
        {0, 0, 0, 0, 1}, {1, 0, 0, 0, 2}, {0, 1, 0, 0, 2}, {0, 0, 1, 0, 3},
        {0, 0, 0, 1, 3}, {1, 0, 1, 0, 4}, {0, 1, 0, 1, 4},
    };
    for (const Case& c : cases) {
        use(1, -1);
        raw.key[KEY_LSHIFT] = static_cast<char>(c.lshift);
        raw.key[KEY_RSHIFT] = static_cast<char>(c.rshift);
        raw.key[KEY_LCONTROL] = static_cast<char>(c.lctrl);
        raw.key[KEY_RCONTROL] = static_cast<char>(c.rctrl);
        raw.buttons = 1;
        xoPollInput();
        SCOPED_TRACE(c.heldAny);
        EXPECT_EQ(xoPDButtonHeldDown(0), c.heldAny);
        for (int32_t n = 1; n <= 4; n++) EXPECT_EQ(xoPDButtonHeldDown(n), n == c.heldAny ? n : 0);
    }
}

TEST_F(InputTest, ShiftWhileLeftHeldMovesButtonOneToTwo) {
    use(1, -1);
    raw.buttons = 1;
    xoPollInput();
    EXPECT_EQ(xoPDButtonPressed(1), 1);
    raw.key[KEY_LSHIFT] = 1;
    xoPollInput();
    EXPECT_EQ(xoPDButtonReleased(1), 1);
    EXPECT_EQ(xoPDButtonPressed(2), 2);
    EXPECT_EQ(xoPDButtonHeldDown(0), 2);
}

TEST_F(InputTest, VirtualButtonsKeepPhysicalOnes) {
    use(5, -1);
    raw.buttons = 2 | 16;  // physical 2 and 5
    xoPollInput();
    EXPECT_EQ(xoPDButtonHeldDown(2), 2);
    EXPECT_EQ(xoPDButtonHeldDown(5), 5);
    EXPECT_EQ(xoPDButtonHeldDown(1), 0);
}

TEST_F(InputTest, DivisorOnPositionAndMickeysNotOnWheel) {
    xoSetMouseDivisor(2);
    raw.x = 101;
    raw.y = 51;
    raw.mickeyX = -7;
    raw.mickeyY = 5;
    raw.z = 3;
    xoPollInput();
    EXPECT_EQ(xoMouseX, 50);
    EXPECT_EQ(xoMouseY, 25);
    EXPECT_EQ(xoMickeyX, -3);  // toward zero
    EXPECT_EQ(xoMickeyY, 2);
    EXPECT_EQ(xoMouseZ, 3);
    EXPECT_EQ(xoMickeyZ, 3);
    xoSetMouseDivisor(1);
    xoPollInput();
    EXPECT_EQ(xoMouseX, 101);
    EXPECT_EQ(xoMickeyZ, 0);
}

TEST_F(InputTest, WheelChangeBetweenPolls) {
    xoPollInput();
    raw.z = -3;
    xoPollInput();
    EXPECT_EQ(xoMickeyZ, -3);
    xoPollInput();
    EXPECT_EQ(xoMickeyZ, 0);
    EXPECT_EQ(xoMouseZ, -3);
}

// Screens run in tests poll Allegro itself, with no keyboard or mouse installed.
TEST(InputWithoutDevices, PollReadsAllegrosState) {
    pkTestStartAllegro();
    xoInputTestUse(nullptr, 2, 0);
    key[KEY_F1] = 1;
    mouse_b = 2;
    xoPollInput();
    EXPECT_EQ(xoKeyPressed(KEY_F1), 1);
    EXPECT_EQ(xoPDButtonPressed(0), 2);
    key[KEY_F1] = 0;
    mouse_b = 0;
    xoPollInput();
    EXPECT_EQ(xoKeyReleased(KEY_F1), 1);
    EXPECT_EQ(xoPDButtonReleased(2), 2);
}

TEST(InputErrors, RegisteredTexts) {
    xoInitErrors();
    ASSERT_EQ(xoInputRegisterErrors(), 0);
    EXPECT_STREQ(xoGetErrorString(XO_ERR_KEYBOARD_SETUP), "Could not setup the keyboard.");
    EXPECT_STREQ(xoGetErrorString(XO_ERR_MOUSE_SETUP), "Could not setup the mouse.");
    EXPECT_STREQ(xoGetErrorString(XO_ERR_MOUSE_ALREADY_SETUP),
                 "Attempting to setup the mouse when it has already been setup.");
    xoShutdownErrors();
}

}  // namespace

// Quiet: nothing down, nothing changed at the last poll, no press waiting.
TEST_F(InputTest, QuietOnlyWhenNothingIsHeldChangedOrWaiting) {
    struct Step {
        const char* what;
        char key, button;
        int32_t x;
        bool toldPress;  // a press told by the keyboard after the poll
        bool quiet;
    } steps[] = {
        {"nothing", 0, 0, 0, false, true},
        {"pointer moved", 0, 0, 20, false, false},
        {"pointer still", 0, 0, 20, false, true},
        {"key down", 1, 0, 20, false, false},
        {"key held", 1, 0, 20, false, false},
        {"key let go", 0, 0, 20, false, false},
        {"all up", 0, 0, 20, false, true},
        {"button down", 0, 1, 20, false, false},
        {"button let go", 0, 0, 20, false, false},
        {"all up again", 0, 0, 20, false, true},
        {"a press came after the poll", 0, 0, 20, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        raw.key[KEY_A] = s.key;
        raw.buttons = s.button;
        raw.x = s.x;
        raw.mickeyX = s.x == xoMouseX ? 0 : s.x - xoMouseX;
        xoPollInput();
        if (s.toldPress) xoInputTestKeyEvent(KEY_B);
        EXPECT_EQ(xoInputIsQuiet(), s.quiet);
    }
}

// A key held when a tapped key went down reads as held in the poll that sees
// that press, though it was let go before the poll: Ctrl+K tapped faster
// than a frame is Ctrl+K.
TEST_F(InputTest, KeysHeldWhenATapWentDownAreHeldWithIt) {
    struct Step {
        const char* told;  // C/c: Ctrl down/up, K/k: K down/up, before the poll
        char rawCtrl;      // Ctrl down at the poll
        int32_t ctrlHeld, keyKPressed;
    };
    struct Case {
        const char* name;
        Step steps[4];
    } cases[] = {
        {"Ctrl seen down, then K tapped and Ctrl let go before the next poll",
         {{"C", 1, 1, 0}, {"Kkc", 0, 1, 1}, {"", 0, 0, 0}}},
        {"all of it between two polls", {{"CKkc", 0, 1, 1}, {"", 0, 0, 0}}},
        {"Ctrl let go before K went down", {{"C", 1, 1, 0}, {"cKk", 0, 0, 1}, {"", 0, 0, 0}}},
        {"K tapped twice under one Ctrl", {{"CKkKkc", 0, 1, 1}, {"", 0, 1, 0}, {"", 0, 1, 1}, {"", 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        use(3, 0);
        SCOPED_TRACE(c.name);
        int i = 0;
        for (const Step& s : c.steps) {
            if (!s.told) break;
            for (const char* t = s.told; *t; t++) {
                const int32_t code = (*t == 'C' || *t == 'c') ? KEY_LCONTROL : KEY_K;
                xoInputTestKeyEvent(*t == 'C' || *t == 'K' ? code : code | 0x80);
            }
            raw.key[KEY_LCONTROL] = s.rawCtrl;
            xoPollInput();
            SCOPED_TRACE(i++);
            EXPECT_EQ(xoKeyHeldDown(KEY_LCONTROL) != 0, s.ctrlHeld != 0);
            EXPECT_EQ(xoKeyPressed(KEY_K), s.keyKPressed);
        }
    }
}

// The library's dialogs look at the buttons whenever they like: a press told
// since is held down for them until they have looked and then gone idle. A
// dialog's pass reads a press before the keys in the buffer, so a press that
// came after keys not yet read stays hidden until they are: the value typed
// before OK is clicked is in the field when OK acts.
TEST_F(InputTest, LibraryDialogsSeeATapUntilIdleAfterTheirLook) {
    struct Case {
        const char* name;
        // t: a tap told, d/u: left told down/up (raw too), i: idle, k: a key
        // put in the buffer, r: the dialog read the buffer's keys, 0/1: a
        // look and its answer, T0/T1: the timer thread's look
        const char* steps;
    } cases[] = {
        {"a tap, then looks", "t11i0"},
        {"idle before the first look", "ti1i0"},
        {"held and let go", "d1i1u0"},
        {"two taps, each looked at", "t1i0t1i0"},
        {"nothing told", "0i0"},
        {"keys, then a tap", "kkt0i0T0r1i0"},
        {"keys, then held", "kd0i0r1i1u0"},
        {"keys, then held and let go", "kdu0r1i0"},
        {"a tap, then keys", "tk1i0r0"},
        {"keys read before the tap", "krt1i0"},
    };
    for (const Case& c : cases) {
        use(3, 0);
        clear_keybuf();
        SCOPED_TRACE(c.name);
        xoLibraryDialogBegin();
        for (const char* s = c.steps; *s; ++s) {
            SCOPED_TRACE(s - c.steps);
            switch (*s) {
                case 't': xoInputTestMouseEvent(MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_LEFT_UP); break;
                case 'd':
                    raw.buttons = 1;
                    xoInputTestMouseEvent(MOUSE_FLAG_LEFT_DOWN);
                    break;
                case 'u':
                    raw.buttons = 0;
                    xoInputTestMouseEvent(MOUSE_FLAG_LEFT_UP);
                    break;
                case 'i': xoLibraryDialogIdle(); break;
                case 'k': simulate_keypress('1'); break;
                case 'r': clear_keybuf(); break;
                case 'T': {
                    int timerSaw = -1;
                    std::thread([&timerSaw] { timerSaw = xoLibraryDialogButtons(); }).join();
                    ++s;
                    EXPECT_EQ(timerSaw, *s - '0');
                    break;
                }
                default: EXPECT_EQ(xoLibraryDialogButtons(), *s - '0');
            }
        }
    }
    clear_keybuf();
}

// The focus of the library's dialogs follows the pointer: while keys typed
// before a move wait in the buffer, the dialog sees the pointer where it was
// when the first of them came, so they reach the field they were typed into.
TEST_F(InputTest, LibraryDialogsSeeThePointerWhereTheWaitingKeysCame) {
    struct Case {
        const char* name;
        // k: a key down told and put in the buffer, s: Shift down told (no
        // key in the buffer), m: the pointer moved 10 right, r: the dialog
        // read the buffer's keys, 0-9: a look at x, in tens
        const char* steps;
    } cases[] = {
        {"keys, then a move", "k0m0r1"}, {"a move, then keys", "mk1m1r2"}, {"more keys after the move", "kmk0r1"},
        {"Shift, then a move", "sm1"},   {"nothing typed", "0m1m2"},
    };
    for (const Case& c : cases) {
        use(3, 0);
        clear_keybuf();
        SCOPED_TRACE(c.name);
        xoLibraryDialogBegin();
        for (const char* s = c.steps; *s; ++s) {
            SCOPED_TRACE(s - c.steps);
            switch (*s) {
                case 'k':
                    xoInputTestKeyEvent(KEY_1);
                    simulate_keypress('1');
                    xoInputTestKeyEvent(KEY_1 | 0x80);
                    break;
                case 's': xoInputTestKeyEvent(KEY_LSHIFT); break;
                case 'm': raw.x += 10; break;
                case 'r': clear_keybuf(); break;
                default: EXPECT_EQ(xoLibraryDialogPointerX(), 10 * (*s - '0')); EXPECT_EQ(xoLibraryDialogPointerY(), 0);
            }
        }
    }
    clear_keybuf();
}

// The library's double-click timer looks from a thread of its own: its look
// is not the dialog's, and a press that came before the dialog is not its.
TEST_F(InputTest, LibraryDialogsCountOnlyTheirOwnLooks) {
    xoInputTestMouseEvent(MOUSE_FLAG_RIGHT_DOWN | MOUSE_FLAG_RIGHT_UP);
    xoLibraryDialogBegin();
    EXPECT_EQ(xoLibraryDialogButtons(), 0);
    xoInputTestMouseEvent(MOUSE_FLAG_RIGHT_DOWN | MOUSE_FLAG_RIGHT_UP);
    int timerSaw = -1;
    std::thread([&timerSaw] { timerSaw = xoLibraryDialogButtons(); }).join();
    xoLibraryDialogIdle();
    EXPECT_EQ(timerSaw, 2);
    EXPECT_EQ(xoLibraryDialogButtons(), 2);
    xoLibraryDialogIdle();
    EXPECT_EQ(xoLibraryDialogButtons(), 0);
}
