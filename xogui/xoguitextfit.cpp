// Cutting texts to fit a box.
#include "xogui/xoguitextfit.h"

#include <vector>

#include "xo/xogfx.h"

// Null text gives an empty string and leaves *cut false.
std::string xoguiFitWrappedText(const char* text, const FONT* f, int32_t width, int32_t maxLines, bool* cut) {
    if (cut) *cut = false;
    if (!text) return std::string();
    // A maxLines below 1 is treated as 1, so at least one line is kept.
    if (maxLines < 1) maxLines = 1;
    const char* pos = text;
    const char* lastStart = nullptr;
    const char* lastEnd = nullptr;
    int32_t lines = 0;
    while (ugetc(pos) != 0) {
        const char* end = xoNextWrappedLine(&pos, f, width, nullptr);
        // The remaining text ends on this line, so everything fits and the whole text is returned.
        if (ugetc(pos) == 0) break;
        if (lines == maxLines) {
            // One line more than there is room for: cut the last kept one.
            std::string kept(text, static_cast<size_t>(lastStart - text));
            std::string line(lastStart, static_cast<size_t>(lastEnd - lastStart));
            std::vector<size_t> starts;  // byte offsets of the line's characters
            // Records where each character starts, so cuts never split a multi-byte character; a
            // width of zero or less still advances one byte so the loop ends.
            for (size_t at = 0; at < line.size();) {
                starts.push_back(at);
                int step = uwidth(line.c_str() + at);
                at += step > 0 ? static_cast<size_t>(step) : 1;
            }
            for (;;) {
                // Trailing spaces go first, and any starts past the new end are dropped to keep
                // starts.back() on a character boundary.
                while (!line.empty() && uisspace(static_cast<unsigned char>(line.back()))) {
                    line.pop_back();
                    while (!starts.empty() && starts.back() >= line.size()) starts.pop_back();
                }
                // Stops once the line plus "..." fits the width; an emptied line leaves just "..."
                // after the kept lines.
                if (line.empty() || text_length(f, (line + "...").c_str()) <= width) break;
                // Drops the last character. For example, "abc def" becomes "abc de", then "abc d",
                // then "abc " is trimmed to "abc", until the line plus "..." fits.
                line.resize(starts.back());
                starts.pop_back();
            }
            if (cut) *cut = true;
            return kept + line + "...";
        }
        ++lines;
        lastStart = pos;
        lastEnd = end;
        pos = end;
    }
    return std::string(text);
}
