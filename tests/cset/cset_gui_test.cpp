// The editor's controls: palette items and objects both ways, the menu
// cells, tooltip choice, the key bindings with their modifier masks and the
// copies of the bindings in the menus.
#include <set>
#include <string>
#include <vector>

#include "cset/cset_gui_tables.h"
#include "level/tilekind.h"
#include "shell/settings.h"
#include "tests/cset/cset_screen_fixture.h"

using csetscreen::EditorScreenTest;

namespace {

// Walks the list from xoguiListFirst along next pointers until it meets a null or the list's
// sentinel, and keeps only key-shortcut components in list order. The bindings test depends on
// that order, because it compares the result index by index with its table.
std::vector<xoguiKeyShortcut*> shortcutsOf(xoguiList* list) {
    std::vector<xoguiKeyShortcut*> out;
    for (xoguiComponent* c = xoguiListFirst(list); c && c != list->sentinel; c = c->next)
        if (c->type == XOGUI_TYPE_KEYSHORTCUT) out.push_back(xoguiKeyShortcutFromComponent(c));
    return out;
}

// True when any shortcut in the list has this key and exactly this modifier mask. The same key
// with another mask does not count, so KEY_R with 8 and KEY_R with 10 are told apart.
bool hasKey(xoguiList* list, int key, int mask) {
    for (xoguiKeyShortcut* k : shortcutsOf(list))
        if (k->key == key && k->modifierMask == mask) return true;
    return false;
}

// Lists the menus checked for copied bindings: the group menu, the blocks menu, one palette list
// per tab, then the tile-type menu. The main list is left out because it holds the originals.
std::vector<xoguiList*> allMenus() {
    std::vector<xoguiList*> out = {&csetGui.groupMenu, &csetGui.blocksMenu};
    for (int t = 0; t < CSET_TAB_COUNT; ++t) out.push_back(&csetGui.palette[t]);
    out.push_back(&csetGui.tileTypeMenu);
    return out;
}

}  // namespace

// Each tab's count must match, and each item must map to an object and back to the same index. No
// object may appear twice, on one tab or across tabs. An index one past either end maps to
// CSET_NO_OBJECT.
TEST(CsetPalette, EveryItemRoundTrips) {
    // These are the per-tab item counts. They sum to 28+49+80+8+13+16 = 194, which is the size the
    // seen set must reach below.
    const int32_t counts[CSET_TAB_COUNT] = {28, 49, 80, 8, 13, 16};
    std::set<int32_t> seen;
    for (int32_t tab = 0; tab < CSET_TAB_COUNT; ++tab) {
        EXPECT_EQ(csetPaletteItemCount(tab), counts[tab]);
        for (int32_t item = 0; item < counts[tab]; ++item) {
            // Asserts rather than expects, so an item with no object stops the tab before its
            // reverse lookup is tried.
            int32_t object = csetPaletteItemToObject(tab, item);
            ASSERT_NE(object, CSET_NO_OBJECT) << tab << " " << item;
            EXPECT_EQ(csetPaletteObjectToItem(tab, object), item) << tab << " " << item;
            // The set is shared by all tabs, so a false second from insert flags an object offered
            // on two tabs as well as twice on one.
            EXPECT_TRUE(seen.insert(object).second) << "object " << object << " offered twice";
        }
        EXPECT_EQ(csetPaletteItemToObject(tab, counts[tab]), CSET_NO_OBJECT);
        EXPECT_EQ(csetPaletteItemToObject(tab, -1), CSET_NO_OBJECT);
    }
    // Every object but the empty layer and kind 29 is offered exactly once.
    EXPECT_EQ(seen.size(), 194u);
    EXPECT_EQ(seen.count(0), 0u);
    EXPECT_EQ(seen.count(29), 0u);
    // The four straight pipes lead the first tab.
    const int32_t firstPipes[8] = {1, 2, 7, 8, 3, 4, 5, 6};
    // Palette order is not object order: item 2 is object 7, so the reverse lookup of 7 must give
    // 2.
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(csetPaletteItemToObject(0, i), firstPipes[i]);
    EXPECT_EQ(csetPaletteObjectToItem(0, 7), 2);
}

// Every item rectangle keeps at least 3 pixels from each edge of its tab's window. No two items
// may share a top-left corner.
TEST(CsetPalette, CellsLieInsideTheirWindowWithoutOverlap) {
    for (int32_t tab = 0; tab < CSET_TAB_COUNT; ++tab) {
        int32_t w, h;
        csetPaletteWindowSize(tab, &w, &h);
        std::set<std::pair<int32_t, int32_t>> cells;
        for (int32_t item = 0; item < csetPaletteItemCount(tab); ++item) {
            xoRect r;
            csetPaletteItemRect(tab, item, &r);
            EXPECT_GE(r.x, 3);
            EXPECT_GE(r.y, 3);
            EXPECT_LE(r.x + r.w, w - 3) << tab << " " << item;
            EXPECT_LE(r.y + r.h, h - 3) << tab << " " << item;
            // A false second means two items of this tab were placed at the same position.
            EXPECT_TRUE(cells.insert({r.x, r.y}).second) << tab << " " << item;
        }
    }
    // csetPaletteCell gives the column and row for a tab and item. These spot checks pin the
    // places where the layout is not a plain row-major fill from the top.
    int32_t c, r;
    csetPaletteCell(1, 0, &c, &r);  // the pocklet tap, second row
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 1);
    csetPaletteCell(1, 1, &c, &r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    csetPaletteCell(0, 0, &c, &r);  // the first column starts at row 4
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 4);
    // Item 12 is the last of tab 4's 13 items, and it lands at column 3, row 3.
    csetPaletteCell(4, 12, &c, &r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 3);
}

// csetObjectTooltip takes an object and a tile-type from 0 to 3. Kinds with fewer types fall back
// to an earlier type's text, obstacles give one text for every type, and anything else gives null.
TEST(CsetTooltips, FallBackWhereTheTypeDoesNotApply) {
    // A tap has one tile-type: any other reads as 0.
    EXPECT_STREQ(csetObjectTooltip(110, 3), csetObjectTooltip(110, 0));
    EXPECT_STREQ(csetObjectTooltip(110, 3), "Pocklets tap:\nThis is where the pocklets originate from.");
    // Interchanges over a control pipe have two: type 3 falls back to the first.
    EXPECT_EQ(std::string(csetObjectTooltip(78, 3)).rfind("Nearby Object Controlled Interchange with a Fullness", 0),
              0u);
    EXPECT_EQ(std::string(csetObjectTooltip(78, 1)).rfind("Nearby Object Controlled Interchange with a Object", 0), 0u);
    // Cycling nests and the splitter have three.
    EXPECT_STREQ(csetObjectTooltip(116, 3), csetObjectTooltip(116, 0));
    EXPECT_STREQ(csetObjectTooltip(156, 3), csetObjectTooltip(156, 0));
    EXPECT_NE(std::string(csetObjectTooltip(156, 2)).find("Anticlockwise"), std::string::npos);
    // Four-type kinds keep each text.
    EXPECT_STREQ(csetObjectTooltip(1, 3), "Ordinary pipe (colour scheme #4).");
    EXPECT_EQ(std::string(csetObjectTooltip(130, 2)).rfind("Spacewarp (set #3):", 0), 0u);
    EXPECT_EQ(std::string(csetObjectTooltip(30, 2)).rfind("Object Controlled Interchange (OCI)", 0), 0u);
    // Obstacles ignore the tile-type.
    EXPECT_STREQ(csetObjectTooltip(175, 2), "Bomb:\nBlows up any object that touches it (and then disappears).");
    EXPECT_STREQ(csetObjectTooltip(195, 1), "Duck facing bottom (the direction it will move when the level starts).");
    // Two different obstacle objects, asked with different tile-types, must give the same string.
    EXPECT_STREQ(csetObjectTooltip(159, 0), csetObjectTooltip(166, 3));
    // Nothing else has one.
    EXPECT_EQ(csetObjectTooltip(196, 0), nullptr);
    EXPECT_EQ(csetObjectTooltip(CSET_NO_OBJECT, 0), nullptr);
    EXPECT_EQ(csetObjectTooltip(-1, 0), nullptr);
}

// Each palette window's left edge must equal its tab button's left edge, and its bottom must touch
// the button's top, so the menu opens directly above the tab.
TEST_F(EditorScreenTest, PaletteMenusSitOnTheirTabs) {
    for (int32_t tab = 0; tab < CSET_TAB_COUNT; ++tab) {
        xoRect w, b;
        xoguiWindowGetRect(csetGui.paletteWindow[tab], &w);
        xoguiComponentGetAbsoluteRect(&b, csetGui.buttons[CSET_BTN_TAB_FIRST + tab]->base);
        EXPECT_EQ(w.x, b.x) << tab;
        EXPECT_EQ(w.y + w.h, b.y) << tab;
        // A palette list also holds copied key shortcuts. Subtracting them must leave exactly one
        // component per palette item.
        EXPECT_EQ(
            xoguiListCount(&csetGui.palette[tab]) - static_cast<int32_t>(shortcutsOf(&csetGui.palette[tab]).size()),
            csetPaletteItemCount(tab));
    }
    xoRect w;
    xoguiWindowGetRect(csetGui.tileTypeWindow, &w);
    // The tile-type window is placed at fixed coordinates: left at 90, bottom at 463.
    EXPECT_EQ(w.x, 90);
    EXPECT_EQ(w.y + w.h, 463);
}

TEST_F(EditorScreenTest, OpeningAMenuGivesItsItemsTheirTooltips) {
    // Opening tab 1 with tile-type 3 must give each item the tooltip for its own object at type 3,
    // including the fallbacks checked above.
    ASSERT_EQ(csetOpenPaletteMenu(1, 3), XO_OK);
    for (int32_t item = 0; item < csetPaletteItemCount(1); ++item)
        EXPECT_STREQ(csetGui.paletteItems[1][item]->base->tooltipText,
                     csetObjectTooltip(csetPaletteItemToObject(1, item), 3));
    // The tile-type menu for a straight pipe: four enabled buttons; for an
    // obstacle tab all four disabled.
    ASSERT_EQ(csetOpenTileTypeMenu(0, 1), XO_OK);
    // For object 1 on tab 0, all four tile-type buttons are enabled and each carries the tooltip
    // for its own type index.
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(csetGui.tileTypeButtons[k]->base->enabled) << k;
        EXPECT_STREQ(csetGui.tileTypeButtons[k]->base->tooltipText, csetObjectTooltip(1, k));
    }
    // For object 175 on tab 4, none of the four buttons stays enabled.
    ASSERT_EQ(csetOpenTileTypeMenu(4, 175), XO_OK);
    for (int32_t k = 0; k < 4; ++k) EXPECT_FALSE(csetGui.tileTypeButtons[k]->base->enabled) << k;
}

// Selection is by object, not by index. Object 7 on tab 0 is item 2, which becomes the list's last
// activated component and is toggled, while item 0 is not.
TEST_F(EditorScreenTest, SelectingAPaletteObjectPicksItsItem) {
    ASSERT_EQ(csetSelectPaletteObject(0, 7), XO_OK);
    EXPECT_EQ(csetGui.palette[0].lastActivated, csetGui.paletteItems[0][2]->base);
    EXPECT_TRUE(csetGui.paletteItems[0][2]->toggled);
    EXPECT_FALSE(csetGui.paletteItems[0][0]->toggled);
    // Every object on every tab must select its own item. ASSERT stops at the first mismatch, so
    // one bad mapping is not reported hundreds of times.
    for (int32_t tab = 0; tab < CSET_TAB_COUNT; ++tab)
        for (int32_t item = 0; item < csetPaletteItemCount(tab); ++item) {
            ASSERT_EQ(csetSelectPaletteObject(tab, csetPaletteItemToObject(tab, item)), XO_OK);
            ASSERT_EQ(csetGui.palette[tab].lastActivated, csetGui.paletteItems[tab][item]->base);
        }
    // Object 2 is not offered on tab 3, so selecting it there returns a negative error.
    EXPECT_LT(csetSelectPaletteObject(3, 2), 0);
}

// The table lists the main list's key shortcuts in their exact order. A row with a target
// component is a button binding. A row with a null target is a callback with its user value, such
// as csetKeyDrawPipe with 0 to 7 for the eight pad directions.
TEST_F(EditorScreenTest, KeyBindingsAndTheirModifierMasks) {
    auto mainButton = [](int i) { return csetGui.buttons[i]->base; };
    auto groupButton = [](int i) { return csetGui.groupMenuButtons[i]->base; };
    auto blocksButton = [](int i) { return csetGui.blocksMenuButtons[i]->base; };
    struct Row {
        int key, mask;
        xoguiComponent* target;
        xoguiKeyShortcutCallback callback;
        intptr_t value;
    };
    // Masks are compared as plain integers here. What some of them let through is checked after
    // the loop.
    const Row rows[] = {
        {KEY_L, 4, groupButton(CSET_GM_LOAD_GROUP), nullptr, 0},
        {KEY_S, 4, groupButton(CSET_GM_SAVE_GROUP), nullptr, 0},
        {KEY_Q, 4, groupButton(CSET_GM_EXIT), nullptr, 0},
        {KEY_E, 4, groupButton(CSET_GM_SELECT_LEVEL), nullptr, 0},
        {KEY_DEL, 0x1F, blocksButton(CSET_BM_DELETE), nullptr, 0},
        {KEY_X, 4, blocksButton(CSET_BM_CUT), nullptr, 0},
        {KEY_C, 4, blocksButton(CSET_BM_COPY), nullptr, 0},
        {KEY_V, 4, blocksButton(CSET_BM_PASTE_OVERWRITE), nullptr, 0},
        {KEY_U, 4, blocksButton(CSET_BM_PASTE_TRANSPARENT), nullptr, 0},
        {KEY_F1, 0x1F, mainButton(11), nullptr, 0},  // layer 4, leftmost
        {KEY_F2, 0x1F, mainButton(10), nullptr, 0},
        {KEY_F3, 0x1F, mainButton(9), nullptr, 0},
        {KEY_F4, 0x1F, mainButton(8), nullptr, 0},  // layer 1, rightmost
        {KEY_F5, 0x13, mainButton(2), nullptr, 0},
        {KEY_F6, 0x13, mainButton(3), nullptr, 0},
        {KEY_F7, 0x13, mainButton(4), nullptr, 0},
        {KEY_F8, 0x13, mainButton(5), nullptr, 0},
        {KEY_F9, 0x13, mainButton(6), nullptr, 0},
        {KEY_F10, 0x13, mainButton(7), nullptr, 0},
        {KEY_P, 4, mainButton(0), nullptr, 0},
        {KEY_5_PAD, 8, mainButton(15), nullptr, 0},
        {KEY_0_PAD, 8, mainButton(15), nullptr, 0},
        {KEY_K, 4, nullptr, csetKeySaveLevelImage, 0},
        {KEY_PGUP, 0x13, mainButton(24), nullptr, 0},
        {KEY_PGDN, 0x13, mainButton(25), nullptr, 0},
        {KEY_BACKSLASH, 0x13, mainButton(27), nullptr, 0},
        {KEY_BACKSLASH2, 0x13, mainButton(27), nullptr, 0},
        {KEY_SLASH, 0x13, mainButton(26), nullptr, 0},
        {KEY_E, 1, mainButton(12), nullptr, 0},
        {KEY_R, 1, mainButton(13), nullptr, 0},
        {KEY_R, 8, mainButton(14), nullptr, 0},
        {KEY_R, 10, mainButton(14), nullptr, 0},
        {KEY_T, 4, mainButton(16), nullptr, 0},
        {KEY_ENTER, 0x13, mainButton(16), nullptr, 0},
        {KEY_ENTER_PAD, 0x13, mainButton(16), nullptr, 0},
        {KEY_Z, 4, mainButton(20), nullptr, 0},
        {KEY_Y, 4, mainButton(21), nullptr, 0},
        {KEY_S, 1, mainButton(22), nullptr, 0},
        {KEY_F, 0x1F, mainButton(23), nullptr, 0},
        {KEY_7_PAD, 0x1F, nullptr, csetKeyDrawPipe, 0},
        {KEY_9_PAD, 0x1F, nullptr, csetKeyDrawPipe, 1},
        {KEY_1_PAD, 0x1F, nullptr, csetKeyDrawPipe, 2},
        {KEY_3_PAD, 0x1F, nullptr, csetKeyDrawPipe, 3},
        {KEY_4_PAD, 0x1F, nullptr, csetKeyDrawPipe, 4},
        {KEY_6_PAD, 0x1F, nullptr, csetKeyDrawPipe, 5},
        {KEY_8_PAD, 0x1F, nullptr, csetKeyDrawPipe, 6},
        {KEY_2_PAD, 0x1F, nullptr, csetKeyDrawPipe, 7},
        {KEY_W, 0x1F, nullptr, csetKeyLevelStartView, 0},
        {KEY_A, 4, nullptr, csetKeySelectAll, 0},
        {KEY_ESC, 0x1F, nullptr, csetKeySelectNone, 0},
    };
    // Only the main list's shortcuts are taken, in list order. The count must equal the table's
    // row count before both are indexed together.
    std::vector<xoguiKeyShortcut*> keys = shortcutsOf(&csetGui.main);
    ASSERT_EQ(keys.size(), sizeof rows / sizeof rows[0]);
    for (size_t i = 0; i < keys.size(); ++i) {
        const Row& r = rows[i];
        xoguiKeyShortcut* k = keys[i];
        EXPECT_EQ(k->key, r.key) << i;
        EXPECT_EQ(k->modifierMask, r.mask) << i;
        if (r.target) {
            EXPECT_TRUE(k->targetIsComponent) << i;
            EXPECT_EQ(k->targetComponent, r.target) << i;
        } else {
            EXPECT_FALSE(k->targetIsComponent) << i;
            EXPECT_EQ(k->targetCallback, r.callback) << i;
            EXPECT_EQ(k->userValue, r.value) << i;
        }
        // Index 31 is the second KEY_R row, with mask 10. It is the only binding fired while held
        // down; every other one fires on press.
        EXPECT_EQ(k->triggerMode, i == 31 ? XOGUI_TRIGGER_HELD_DOWN : XOGUI_TRIGGER_PRESSED) << i;
        // No main-screen binding closes a dialog, unlike the Esc and Space copies in the menus.
        EXPECT_FALSE(k->base->closesDialog) << i;
    }
    // What the masks let through.
    EXPECT_TRUE(xoguiKeyShortcutMatch(0x1F, XOGUI_MOD_CTRL | XOGUI_MOD_ALT));  // Del with anything
    EXPECT_FALSE(xoguiKeyShortcutMatch(1, XOGUI_MOD_CTRL));                    // E with Ctrl
    EXPECT_TRUE(xoguiKeyShortcutMatch(0x13, XOGUI_MOD_NONE));                  // F5
    EXPECT_TRUE(xoguiKeyShortcutMatch(0x13, XOGUI_MOD_SHIFT));                 // Shift+F5
    EXPECT_FALSE(xoguiKeyShortcutMatch(0x13, XOGUI_MOD_CTRL));                 // not Ctrl+F5
}

// For each binding, allMenus means it is copied into every menu, and blocksMenu means it is copied
// into the blocks menu. When both are false, the binding exists only on the main screen.
TEST_F(EditorScreenTest, MenusCarryCopiesOfTheirBindings) {
    struct Row {
        int key, mask;
        bool allMenus, blocksMenu;
    };
    const Row rows[] = {
        {KEY_S, 4, true, true},        {KEY_L, 4, true, true},       {KEY_T, 4, true, true},
        {KEY_ENTER, 0x13, true, true}, {KEY_E, 1, true, true},       {KEY_PGUP, 0x13, true, true},
        {KEY_5_PAD, 8, true, true},    {KEY_X, 4, false, true},      {KEY_DEL, 0x1F, false, true},
        {KEY_Z, 4, false, false},      {KEY_0_PAD, 8, false, false}, {KEY_A, 4, false, false},
    };
    for (const Row& r : rows) {
        for (xoguiList* menu : allMenus()) {
            // For example, KEY_X with mask 4 has allMenus false and blocksMenu true, so it is
            // expected in the blocks menu and absent from the group, palette and tile-type menus.
            bool expected = r.allMenus || (r.blocksMenu && menu == &csetGui.blocksMenu);
            EXPECT_EQ(hasKey(menu, r.key, r.mask), expected) << r.key << " " << r.mask;
        }
    }
    // Space and Esc close an open menu, and are not on the editor screen
    // itself, where Esc clears the selection.
    for (xoguiList* menu : allMenus()) {
        // Counts Esc and Space bindings with mask 0x1F in this menu. There must be exactly two,
        // and each must close the dialog with xoguiActionNone as its callback.
        int closing = 0;
        for (xoguiKeyShortcut* k : shortcutsOf(menu))
            if ((k->key == KEY_ESC || k->key == KEY_SPACE) && k->modifierMask == 0x1F) {
                EXPECT_TRUE(k->base->closesDialog);
                EXPECT_EQ(k->targetCallback, xoguiActionNone);
                ++closing;
            }
        EXPECT_EQ(closing, 2);
    }
    // Esc with this mask is present on the main list, bound to csetKeySelectNone in the table
    // above, but Space is absent.
    EXPECT_FALSE(hasKey(&csetGui.main, KEY_SPACE, 0x1F));
}

// The page-key bindings are built by csetInit from invertmousewheelrotatedir. So the screen is
// left and shut down, the global is set to -1 only for the call to csetInit, and the screen is
// entered again at the end.
TEST_F(EditorScreenTest, InvertedWheelSwapsThePageKeys) {
    csetScreenLeave(&node);
    csetShutdown();
    // Restoring the global right after init keeps every later test on the default mapping.
    const int32_t saved = invertmousewheelrotatedir;
    invertmousewheelrotatedir = -1;
    ASSERT_EQ(csetInit(), XO_OK);
    invertmousewheelrotatedir = saved;
    for (xoguiKeyShortcut* k : shortcutsOf(&csetGui.main)) {
        // With the inversion, PgUp must target the rotate-right button and PgDn the rotate-left
        // one.
        if (k->key == KEY_PGUP) {
            EXPECT_EQ(k->targetComponent, csetGui.buttons[CSET_BTN_ROTATE_RIGHT]->base);
        }
        if (k->key == KEY_PGDN) {
            EXPECT_EQ(k->targetComponent, csetGui.buttons[CSET_BTN_ROTATE_LEFT]->base);
        }
    }
    ASSERT_EQ(csetScreenEnter(&node), XO_OK);
}

TEST_F(EditorScreenTest, MainListLayout) {
    // The main list holds 29 components besides its shortcuts.
    EXPECT_EQ(xoguiListCount(&csetGui.main) - static_cast<int32_t>(shortcutsOf(&csetGui.main).size()), 29);
    // The blocks-palette button starts disabled.
    EXPECT_FALSE(csetGui.buttons[CSET_BTN_BLOCKS_PALETTE]->base->enabled);
    xoRect r;
    csetLayerPanelRect(&r);
    EXPECT_EQ(r.x, 250);
    EXPECT_EQ(r.w, 164);
    int32_t a, b;
    // csetFindLayerButtons reports which layer each of two components is. Button 11, bound to F1
    // above, is layer index 3. Button 0 is not a layer button, so it gets SQUARE_NO_LAYER.
    csetFindLayerButtons(&a, &b, csetGui.buttons[11]->base, csetGui.buttons[0]->base);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, SQUARE_NO_LAYER);
    int32_t x, y;
    // Layer 3's face sits at 256,424, six pixels inside the panel's left edge of 250.
    csetLayerFacePosition(&x, &y, 3);
    EXPECT_EQ(x, 256);
    EXPECT_EQ(y, 424);
    // No selection: the square panel is disabled.
    for (int32_t l = 0; l < 4; ++l) EXPECT_FALSE(csetGui.buttons[CSET_BTN_LAYER_FIRST + l]->base->enabled);
    // Setting a selection with csetSetSelection(1, 1, 1, 1) enables all four layer buttons.
    csetSetSelection(1, 1, 1, 1);
    for (int32_t l = 0; l < 4; ++l) EXPECT_TRUE(csetGui.buttons[CSET_BTN_LAYER_FIRST + l]->base->enabled);
}

TEST_F(EditorScreenTest, ErrorBoxTexts) {
    // dialogsRun is the fixture's count of dialogs shown. An error code of 0 shows none, and
    // XO_ERR_NOMEM shows exactly one.
    csetscreen::dialogsRun = 0;
    csetReportError(0);
    EXPECT_EQ(csetscreen::dialogsRun, 0);
    csetReportError(XO_ERR_NOMEM);
    EXPECT_EQ(csetscreen::dialogsRun, 1);
}

TEST_F(EditorScreenTest, RightClickOnATabOpensItsMenu) {
    // Each tab is right-clicked in turn, and its tab must become csetState.paletteTab.
    for (int32_t tab : {1, 0, 2}) {
        xoRect r = *csetGui.buttons[CSET_BTN_TAB_FIRST + tab]->base->rect;
        // The click lands at the centre of the tab button.
        int x = r.x + r.w / 2, y = r.y + r.h / 2;
        csetscreen::dialogsRun = 0;
        // The sequence 0, 2, 2, 0 is the press and release of a right click at that point. Exactly
        // one dialog, the tab's menu, must run for it.
        ASSERT_EQ(step(x, y, 0), XO_OK);
        ASSERT_EQ(step(x, y, 2), XO_OK);
        ASSERT_EQ(step(x, y, 2), XO_OK);
        ASSERT_EQ(step(x, y, 0), XO_OK);
        EXPECT_EQ(csetscreen::dialogsRun, 1) << tab;
        EXPECT_EQ(csetState.paletteTab, tab);
    }
}
