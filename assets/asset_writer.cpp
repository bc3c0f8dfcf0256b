// Writing a datafile's object files and the list that packs them.
#include "assets/asset_writer.h"

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

std::vector<AssetEntry>& assetRegistry() {
    // A function-local static is built on its first call. So AssetRegistration objects constructed
    // during the static initialisation of other translation units find it ready, in whatever order
    // they run.
    static std::vector<AssetEntry> registry;
    return registry;
}

AssetRegistration::AssetRegistration(const char* datName, AssetGenerator gen) {
    assetRegistry().push_back({datName, gen});
}

AssetWriter::AssetWriter(const std::string& outDir, const std::string& datName)
    : dir_(outDir + "/" + datName), listPath_(outDir + "/" + datName + ".datlist"), list_(nullptr), index_(0) {
    mkdir(dir_.c_str(), 0755);
    // Mode "w" empties any list left from an earlier run. Failure throws, so no writer exists
    // without an open list.
    list_ = std::fopen(listPath_.c_str(), "w");
    if (!list_) throw std::runtime_error("cannot write " + listPath_);
}

AssetWriter::~AssetWriter() {
    if (list_) std::fclose(list_);
}

std::string AssetWriter::nextFile(const std::string& name, const char* ext) {
    char buf[16];
    // The prefix is the three-digit object index: index 7 with name "logo" gives dir/007_logo.pcx.
    // index_ only advances in line(), so each add must call nextFile before line.
    std::snprintf(buf, sizeof buf, "%03d_", index_);
    return dir_ + "/" + buf + name + ext;
}

void AssetWriter::line(const char* type, const std::string& file, const AssetProps& props) {
    // Writes one line per object: the type, the file path, then each property as key=value, all
    // separated by spaces.
    std::fprintf(list_, "%s %s", type, file.c_str());
    for (const auto& p : props) std::fprintf(list_, " %s=%s", p.first.c_str(), p.second.c_str());
    std::fprintf(list_, "\n");
    ++index_;
}

void AssetWriter::addPalette(const PALETTE pal, const std::string& name) {
    std::string file = nextFile(name, ".pcx");
    BITMAP* b = create_bitmap_ex(8, 16, 16);
    // Builds a 16 by 16 swatch that holds every index once, index i at (i % 16, i / 16). The
    // palette itself travels in the PCX file.
    for (int i = 0; i < 256; ++i) putpixel(b, i % 16, i / 16, i);
    if (save_pcx(file.c_str(), b, pal) != 0) throw std::runtime_error("cannot write " + file);
    destroy_bitmap(b);
    line("PAL", file, {});
}

void AssetWriter::addBitmap(BITMAP* bmp, const PALETTE pal, const std::string& name, const AssetProps& props) {
    std::string file = nextFile(name, ".pcx");
    if (save_pcx(file.c_str(), bmp, pal) != 0) throw std::runtime_error("cannot write " + file);
    line("BMP", file, props);
}

void AssetWriter::addFont(BITMAP* grid, const PALETTE pal, const std::string& name) {
    std::string file = nextFile(name, ".pcx");
    if (save_pcx(file.c_str(), grid, pal) != 0) throw std::runtime_error("cannot write " + file);
    line("FONT", file, {});
}

static void put16(FILE* f, unsigned v) {
    // Writes little-endian, low byte first, as WAV needs.
    std::fputc(v & 0xFF, f);
    std::fputc((v >> 8) & 0xFF, f);
}
static void put32(FILE* f, unsigned long v) {
    put16(f, v & 0xFFFF);
    put16(f, (v >> 16) & 0xFFFF);
}

void AssetWriter::addSample(const std::vector<int16_t>& samples, int frequency, const std::string& name) {
    std::string file = nextFile(name, ".wav");
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + file);
    // Two bytes per 16-bit sample. The RIFF size that follows counts the 36 header bytes after it
    // plus the data.
    unsigned long bytes = samples.size() * 2;
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    // Format tag 1 is uncompressed PCM, and the next field gives one channel.
    put16(f, 1);
    put16(f, 1);
    put32(f, static_cast<unsigned long>(frequency));
    // Byte rate and block align for one channel of 16 bits: 22050 Hz gives 44100 bytes a second
    // and 2-byte frames.
    put32(f, static_cast<unsigned long>(frequency) * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    // Conversion to uint16_t is modulo 65536, so the bits of a negative sample are written
    // unchanged.
    for (int16_t s : samples) put16(f, static_cast<uint16_t>(s));
    std::fclose(f);
    line("SAMP", file, {});
}

static void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + file);
    // An empty vector still yields a zero-length file.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void AssetWriter::addMidi(const std::vector<uint8_t>& smf, const std::string& name) {
    std::string file = nextFile(name, ".mid");
    writeBytes(file, smf);
    line("MIDI", file, {});
}

void AssetWriter::addData(const std::vector<uint8_t>& bytes, const std::string& name) {
    std::string file = nextFile(name, ".bin");
    writeBytes(file, bytes);
    line("DATA", file, {});
}
