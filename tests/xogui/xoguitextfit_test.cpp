// Cutting a text to the lines a box has room for.
#include "xogui/xoguitextfit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/allegro_env.h"
#include "xo/xogfx.h"

namespace {

// Checks that s is a run of complete UTF-8 characters: each lead byte gives the length (under 0x80
// one byte, 110xxxxx two, 1110xxxx three, 11110xxx four) and every following byte must be
// 10xxxxxx; a bad lead byte or a sequence running past the end fails. For example 0xC3 shifted
// right by 5 is 6, so it leads two bytes, and 0xA9 shifted right by 6 is 2, a continuation byte.
bool wholeUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override { pkTestStartAllegro(); }
    // Counts the lines s wraps into at the given width in the global font.
    int32_t lines(const std::string& s, int32_t width) { return xoCountWrappedLines(s.c_str(), font, width, nullptr); }
    // The last wrapped line of s at the given width.
    std::string lastLine(const std::string& s, int32_t width) {
        const char* pos = s.c_str();
        std::string last;
        // The loop takes pos, as moved by each call, as the start of a line and the returned
        // pointer as its end; once pos has reached the terminator no line is left, so the line
        // kept before is the last.
        while (ugetc(pos) != 0) {
            const char* end = xoNextWrappedLine(&pos, font, width, nullptr);
            if (ugetc(pos) == 0) break;
            last.assign(pos, static_cast<size_t>(end - pos));
            pos = end;
        }
        return last;
    }
};

TEST_F(TextFitTest, TextsThatFitStayAsTheyAre) {
    // Each of these fits in 3 lines of 200 pixels, the empty text included, so it comes back
    // unchanged and not marked as cut; a null text gives an empty string.
    const char* texts[] = {"", "One line.", "Two\nlines.", "Three\n\nlines with a blank one"};
    for (const char* t : texts) {
        bool cut = true;
        EXPECT_EQ(xoguiFitWrappedText(t, font, 200, 3, &cut), t);
        EXPECT_FALSE(cut) << t;
    }
    bool cut = true;
    EXPECT_EQ(xoguiFitWrappedText(nullptr, font, 200, 3, &cut), "");
    EXPECT_FALSE(cut);
}

// Long texts of each shape keep their first lines as they were and end in
// "..." on the last line there is room for, within the width.
TEST_F(TextFitTest, LongTextsEndInAnEllipsisOnTheLastLine) {
    std::string words;
    // 400 numbered words with a line break after every 13th, so the text has both wraps and hard
    // breaks.
    for (int i = 0; i < 400; ++i) words += "word" + std::to_string(i) + (i % 13 == 12 ? "\n" : " ");
    // Each case is a text, a width and a line limit; in the case of lines that fill the width, 75
    // letters of 8 pixels are exactly 600, so every line fills the width with nothing to spare,
    // and the accented case is read as UTF-8.
    struct Case {
        const char* what;
        std::string text;
        int32_t width, maxLines;
        int format = U_ASCII;
    } cases[] = {
        {"words", words, 606, 51},
        {"one endless word", std::string(17000, 'a'), 606, 51},
        {"line breaks only", std::string(500, '\n') + "end", 300, 10},
        {"CR LF lines",
         [] {
             std::string s;
             for (int i = 0; i < 100; ++i) s += "line " + std::to_string(i) + "\r\n";
             return s;
         }(),
         300, 7},
        {"lines that just fill the width", std::string(75 * 60, 'b'), 600, 20},
        {"a single line of room", words, 606, 1},
        {"no room at all still shows one line", words, 606, 0},
        {"accented letters",
         [] {
             std::string s;
             for (int i = 0; i < 3000; ++i) s += "\xC3\xA9";  // U+00E9 in UTF-8
             return s;
         }(),
         100, 3, U_UTF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_uformat(c.format);
        // Less than one line of room still gives one line: maxLines 0 expects 1.
        const int32_t room = c.maxLines < 1 ? 1 : c.maxLines;
        bool cut = false;
        std::string fitted = xoguiFitWrappedText(c.text.c_str(), font, c.width, c.maxLines, &cut);
        EXPECT_TRUE(cut);
        EXPECT_EQ(lines(fitted, c.width), room);
        ASSERT_GE(fitted.size(), 3u);
        EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
        std::string last = lastLine(fitted, c.width);
        EXPECT_LE(text_length(font, last.c_str()), c.width) << last;
        EXPECT_EQ(last.substr(last.size() - 3), "...");
        // Everything before the last line is the original's beginning.
        size_t kept = fitted.size() - last.size();
        EXPECT_EQ(fitted.substr(0, kept), c.text.substr(0, kept));
        // No character is split: the text is whole UTF-8.
        EXPECT_TRUE(wholeUtf8(fitted));
        // The format is put back to ASCII so the next case, and other tests, start from it.
        set_uformat(U_ASCII);
    }
}

}  // namespace
