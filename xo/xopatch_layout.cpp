// Checks of a MIDI patch set's GF1 patches and index text before the
// library's player reads them: it trusts every size and loop point.
#include "xo/xopatch_layout.h"

#include <cstring>

namespace {

constexpr int64_t HEADER = 239;  // file, instrument and layer headers
constexpr int64_t SAMPLE = 96;   // each sample's header
constexpr int64_t SAMPLES_AT = 198;
constexpr int32_t MOST_SAMPLES = 64;  // the player keeps no more

const char PATCH_ID[] = "GF1PATCH110\0ID#000002";  // with its terminator, 22 bytes

int64_t le32(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
int64_t le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

}  // namespace

bool xoPatchLayout(const unsigned char* p, int64_t n) {
    if (n < HEADER || std::memcmp(p, PATCH_ID, sizeof PATCH_ID) != 0) return false;
    int32_t samples = p[SAMPLES_AT];
    if (samples < 1 || samples > MOST_SAMPLES) return false;
    int64_t at = HEADER;
    for (int32_t i = 0; i < samples; ++i) {
        if (SAMPLE > n - at) return false;
        const unsigned char* s = p + at;
        int64_t length = le32(s + 8), loopStart = le32(s + 12), loopEnd = le32(s + 16);
        int64_t rate = le16(s + 20), root = le32(s + 30), scale = le16(s + 58);
        int32_t mode = s[55];
        at += SAMPLE;
        if (length < 0 || length > n - at) return false;
        if ((mode & 1) && length % 2 != 0) return false;
        if (loopStart < 0 || loopStart > loopEnd || loopEnd > length) return false;
        if (rate <= 0 || root <= 0 || scale > 2048) return false;
        at += length;
    }
    return at == n;
}

namespace {

// Reads the number at p[*at] (none: -1), moving past it.
int64_t numberAt(const unsigned char* p, int64_t n, int64_t* at) {
    if (*at >= n || p[*at] < '0' || p[*at] > '9') return -1;
    int64_t v = 0;
    for (; *at < n && p[*at] >= '0' && p[*at] <= '9'; ++*at)
        if ((v = v * 10 + (p[*at] - '0')) > 1000000) v = 1000000;
    return v;
}

}  // namespace

bool xoPatchIndexLayout(const unsigned char* p, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        unsigned char c = p[i];
        if (c != '\n' && c != '\r' && c != '\t' && (c < 32 || c > 126)) return false;
    }
    // Each line may start with a program or note number, or a range of them.
    for (int64_t at = 0; at < n;) {
        while (at < n && (p[at] == ' ' || p[at] == '\t')) ++at;
        int64_t first = numberAt(p, n, &at);
        if (first > 256) return false;
        if (first >= 0 && at < n && p[at] == '-') {
            ++at;
            int64_t last = numberAt(p, n, &at);
            if (last < first || last > 256) return false;
        }
        while (at < n && p[at] != '\n') ++at;
        ++at;
    }
    return true;
}
