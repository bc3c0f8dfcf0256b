// Real sound played into a file: ALSA's default device pointed at it, and
// whether what was recorded is more than silence.
#pragma once
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace soundrecording {

// An .asoundrc in home that sends ALSA's default device into the raw file
// out; a child run with HOME=home plays there.
inline void pointAlsaAt(const std::string& home, const std::string& out) {
    std::ofstream rc(home + "/.asoundrc");
    rc << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << out << "\"\n  format \"raw\"\n}\n";
}

// 16-bit words that differ from the most common one: silence is one value
// throughout, whatever the device's sample format.
inline size_t soundingWords(const std::vector<unsigned char>& raw) {
    std::vector<size_t> counts(65536, 0);
    size_t words = raw.size() / 2;
    for (size_t i = 0; i < words; ++i) ++counts[raw[2 * i] | (raw[2 * i + 1] << 8)];
    size_t mode = 0;
    for (size_t c : counts) mode = c > mode ? c : mode;
    return words - mode;
}

}  // namespace soundrecording
