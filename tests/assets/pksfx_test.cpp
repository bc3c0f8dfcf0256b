// The generated sound effects, read back from "pksfx.dat": every sample sits
// in one band of loudness, none clips or clicks at its ends, and the slots
// that play a sample quietly still get one that carries.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/audio.h"
#include "shell/settings.h"
#include "tests/support/allegro_env.h"

namespace {

constexpr int EXPLOSION = 9, RADIOACTIVE = 19;

struct Level {
    double peak;         // 0..1 of full scale
    double burst;        // dB: the loudest 50 ms (the whole sample when shorter)
    double whole;        // dB: RMS over the whole sample
    double first, last;  // the end samples, 0..1
};

double db(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

Level measure(const SAMPLE* s) {
    std::vector<double> v(s->len);
    for (unsigned long i = 0; i < s->len; ++i) {
        // Allegro keeps samples unsigned: 8-bit around 128, 16-bit around 32768.
        v[i] = s->bits == 8 ? (static_cast<const unsigned char*>(s->data)[i] - 128) / 128.0
                            : (static_cast<const unsigned short*>(s->data)[i] - 32768) / 32768.0;
    }
    Level l{0, 0, 0, std::fabs(v.front()), std::fabs(v.back())};
    size_t win = std::min(v.size(), static_cast<size_t>(s->freq / 20));
    double sum = 0, best = 0, all = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        l.peak = std::max(l.peak, std::fabs(v[i]));
        all += v[i] * v[i];
        sum += v[i] * v[i];
        if (i >= win) sum -= v[i - win] * v[i - win];
        if (i + 1 >= win) best = std::max(best, sum);
    }
    l.burst = db(std::sqrt(best / static_cast<double>(win)));
    l.whole = db(std::sqrt(all / static_cast<double>(v.size())));
    return l;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class PkSfx : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        settingsRestoreDefaults();
        ASSERT_EQ(soundInit(), XO_OK);
        ASSERT_NE(soundDataFile, nullptr);
        for (int i = 0; i < SOUND_SAMPLE_COUNT; ++i) {
            ASSERT_EQ(soundDataFile[i].type, DAT_SAMPLE) << i;
            levels.push_back(measure(static_cast<SAMPLE*>(soundDataFile[i].dat)));
        }
    }
    void TearDown() override {
        soundShutdown();
        settingsRestoreDefaults();
    }
    // The loudest volume any slot plays a sample object at, 0-255.
    int loudestSlot(int object) {
        int best = 0;
        for (int s = 0; s < SOUND_SLOT_COUNT; ++s) {
            int32_t v, f, t;
            soundGetSlotValues(SoundSlot{s}, &v, &f, &t);
            if (soundEffectSlots[s].sample == soundDataFile[object].dat) best = std::max(best, static_cast<int>(v));
        }
        return best;
    }
    std::vector<Level> levels;
};

TEST_F(PkSfx, EverySampleIsInOneLoudnessBandWithoutClipping) {
    std::vector<double> bursts;
    for (const Level& l : levels) bursts.push_back(l.burst);
    double mid = median(bursts);
    for (int i = 0; i < SOUND_SAMPLE_COUNT; ++i) {
        SCOPED_TRACE(testing::Message() << "sample " << i);
        const Level& l = levels[i];
        EXPECT_NEAR(l.burst, mid, 4.5);
        EXPECT_LT(l.peak, 0.97);  // headroom: no flattened tops
        EXPECT_GT(l.peak, 0.3);
        // Faded in and out: no click where the sample starts or stops.
        EXPECT_LT(l.first, 0.01);
        EXPECT_LT(l.last, 0.01);
    }
}

TEST_F(PkSfx, TheExplosionIsNoLouderThanTheRestAndTheRadioactiveFeedCarries) {
    std::vector<double> bursts, wholes;
    for (int i = 0; i < SOUND_SAMPLE_COUNT; ++i) {
        bursts.push_back(levels[i].burst);
        if (i != EXPLOSION) wholes.push_back(levels[i].whole);
    }
    double mid = median(bursts);
    // The bang may be a little over the others at its height, but over its
    // whole length it carries no more energy than the loudest of them.
    EXPECT_LE(levels[EXPLOSION].burst, mid + 3.0);
    EXPECT_LE(levels[EXPLOSION].whole, *std::max_element(wholes.begin(), wholes.end()));
    // Its slot plays the feed at half volume or less: as heard, it still
    // reaches the band of the others.
    int volume = loudestSlot(RADIOACTIVE);
    ASSERT_GT(volume, 0);
    double heard = levels[RADIOACTIVE].burst + db(volume / 255.0);
    EXPECT_GE(heard, mid - 4.5) << "radioactive feed at " << levels[RADIOACTIVE].burst << " dB, slot volume " << volume;
}

}  // namespace
