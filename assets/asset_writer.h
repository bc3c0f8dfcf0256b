// Writes the files of one datafile and the list that packs them with `dat`.
#pragma once
#include <allegro.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> AssetProps;

class AssetWriter {
public:
    AssetWriter(const std::string& outDir, const std::string& datName);
    ~AssetWriter();

    // Each add appends the next object index of the datafile.
    void addPalette(const PALETTE pal, const std::string& name);
    void addBitmap(BITMAP* bmp, const PALETTE pal, const std::string& name, const AssetProps& props = {});
    // A font from a glyph grid picture (Allegro's grabber format).
    void addFont(BITMAP* grid, const PALETTE pal, const std::string& name);
    // 8- or 16-bit mono samples, signed values; written as WAV.
    void addSample(const std::vector<int16_t>& samples, int frequency, const std::string& name);
    void addMidi(const std::vector<uint8_t>& smf, const std::string& name);
    void addData(const std::vector<uint8_t>& bytes, const std::string& name);

    int count() const { return index_; }

private:
    std::string nextFile(const std::string& name, const char* ext);
    void line(const char* type, const std::string& file, const AssetProps& props);

    std::string dir_;
    std::string listPath_;
    FILE* list_;
    int index_;
};

// One generator per datafile, registered at static initialisation.
typedef void (*AssetGenerator)(AssetWriter& out);
struct AssetRegistration {
    AssetRegistration(const char* datName, AssetGenerator gen);
};

struct AssetEntry {
    const char* datName;
    AssetGenerator gen;
};
std::vector<AssetEntry>& assetRegistry();
