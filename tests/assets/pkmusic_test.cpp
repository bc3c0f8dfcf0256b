// The generated tunes, read back from "pkmusic.dat" as the player gets them:
// long enough loops in distinct sections, with dynamics, sensible ranges,
// drums on their own channel and a clean seam.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/allegro_env.h"
#include "xo/xomidi.h"

namespace {

constexpr int DRUM_CHANNEL = 9;
constexpr int MELODY_CHANNELS = 2;  // channels 0 and 1 carry the tune

struct Note {
    uint32_t on, off;
    int channel, key, velocity;
};

struct Tune {
    uint32_t division = 0, beatsPerBar = 4, end = 0;
    std::vector<Note> notes;
    std::map<int, std::vector<uint32_t>> volumeTicks;  // channel: ticks of its volume events
    std::map<int, std::vector<uint32_t>> programTicks;
    std::map<int, std::set<int>> programs;
    std::vector<uint32_t> trackEnds;
    int hangingNotes = 0, bends = 0;

    uint32_t bar() const { return division * beatsPerBar; }
    uint32_t bars() const { return end / bar(); }
};

uint32_t varLen(const unsigned char* d, int len, int& p) {
    int32_t v = 0;
    xoMidiReadVarLen(d, len, &p, &v);
    return static_cast<uint32_t>(v);
}

Tune readTune(const MIDI* m) {
    Tune t;
    t.division = static_cast<uint32_t>(m->divisions);
    for (int k = 0; k < MIDI_TRACKS && m->track[k].data; ++k) {
        const unsigned char* d = m->track[k].data;
        int len = m->track[k].len, p = 0;
        uint32_t tick = 0;
        unsigned char status = 0;
        std::map<std::pair<int, int>, Note> sounding;
        while (p < len) {
            tick += varLen(d, len, p);
            if (d[p] & 0x80) status = d[p++];
            if (status == 0xFF) {
                unsigned char type = d[p++];
                int n = static_cast<int>(varLen(d, len, p));
                if (type == 0x58) t.beatsPerBar = d[p];
                p += n;
                if (type == 0x2F) {
                    t.trackEnds.push_back(tick);
                    break;
                }
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                p += static_cast<int>(varLen(d, len, p));
                continue;
            }
            int ch = status & 0x0F, kind = status & 0xF0;
            unsigned char a = d[p], b = kind == 0xC0 || kind == 0xD0 ? 0 : d[p + 1];
            p += kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            if (kind == 0x90 && b > 0) {
                sounding[{ch, a}] = Note{tick, tick, ch, a, b};
            } else if (kind == 0x80 || kind == 0x90) {
                auto it = sounding.find({ch, a});
                if (it != sounding.end()) {
                    it->second.off = tick;
                    t.notes.push_back(it->second);
                    sounding.erase(it);
                }
            } else if (kind == 0xB0 && a == 7) {
                t.volumeTicks[ch].push_back(tick);
            } else if (kind == 0xC0) {
                t.programTicks[ch].push_back(tick);
                t.programs[ch].insert(a);
            } else if (kind == 0xE0) {
                ++t.bends;
            }
        }
        t.hangingNotes += static_cast<int>(sounding.size());
    }
    for (uint32_t e : t.trackEnds) t.end = std::max(t.end, e);
    return t;
}

// The melody of one bar by pitch class and place in the bar, whichever
// voice or register carries it.
std::set<std::pair<uint32_t, int>> melodyOfBar(const Tune& t, uint32_t bar) {
    std::set<std::pair<uint32_t, int>> out;
    for (const Note& n : t.notes)
        if (n.channel < MELODY_CHANNELS && n.on / t.bar() == bar) out.insert({n.on % t.bar(), n.key % 12});
    return out;
}

std::string drumsOfBar(const Tune& t, uint32_t bar) {
    std::string out;
    for (const Note& n : t.notes)
        if (n.channel == DRUM_CHANNEL && n.on / t.bar() == bar)
            out += std::to_string(n.on % t.bar()) + ":" + std::to_string(n.key) + " ";
    return out;
}

class PkMusic : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pkTestStartAllegro();
        data = load_datafile((pkTestGameDir() + "/datfiles/pkmusic.dat").c_str());
        if (!data) return;
        for (int i = 0; data[i].type != DAT_END; ++i)
            if (data[i].type == DAT_MIDI) tunes.push_back(readTune(static_cast<MIDI*>(data[i].dat)));
    }
    static void TearDownTestSuite() {
        if (data) unload_datafile(data);
        data = nullptr;
        tunes.clear();
    }
    void SetUp() override {
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(tunes.size(), 7u);
    }
    static DATAFILE* data;
    static std::vector<Tune> tunes;
};
DATAFILE* PkMusic::data = nullptr;
std::vector<Tune> PkMusic::tunes;

TEST_F(PkMusic, EveryTuneLoopsOverAtLeast32WholeBars) {
    for (size_t i = 0; i < tunes.size(); ++i) {
        SCOPED_TRACE(i);
        const Tune& t = tunes[i];
        EXPECT_EQ(t.end % t.bar(), 0u);
        EXPECT_GE(t.bars(), 32u);
        for (uint32_t e : t.trackEnds) EXPECT_EQ(e, t.end);  // no track stops short of the seam
    }
}

TEST_F(PkMusic, EveryTuneHasContrastingSectionsAndAReturn) {
    for (size_t i = 0; i < tunes.size(); ++i) {
        SCOPED_TRACE(i);
        const Tune& t = tunes[i];
        // Four-bar phrases of melody: some differ (a middle), some come back.
        std::vector<std::set<std::pair<uint32_t, int>>> phrases;
        for (uint32_t b = 0; b + 4 <= t.bars(); b += 4) {
            std::set<std::pair<uint32_t, int>> p;
            for (uint32_t k = 0; k < 4; ++k)
                for (auto n : melodyOfBar(t, b + k)) p.insert({k * t.bar() + n.first, n.second});
            phrases.push_back(p);
        }
        std::set<std::set<std::pair<uint32_t, int>>> distinct(phrases.begin(), phrases.end());
        EXPECT_GE(distinct.size(), 3u);
        EXPECT_LT(distinct.size(), phrases.size()) << "no phrase comes back";
        EXPECT_NE(std::find(phrases.begin() + 1, phrases.end(), phrases[0]), phrases.end())
            << "the opening never returns";
        // The arrangement changes too: more than one voice carries the melody,
        // and the drums play more than one groove.
        std::set<int> voices;
        for (const Note& n : t.notes)
            if (n.channel < MELODY_CHANNELS) voices.insert(n.channel);
        EXPECT_EQ(voices.size(), 2u);
        std::set<int> programs;
        for (int ch : voices) programs.insert(t.programs.at(ch).begin(), t.programs.at(ch).end());
        EXPECT_EQ(programs.size(), 2u) << "both melody voices play one instrument";
        std::set<std::string> grooves;
        for (uint32_t b = 0; b < t.bars(); ++b) grooves.insert(drumsOfBar(t, b));
        EXPECT_GE(grooves.size(), 3u);
    }
}

TEST_F(PkMusic, EveryTuneSwellsAndFalls) {
    for (size_t i = 0; i < tunes.size(); ++i) {
        SCOPED_TRACE(i);
        const Tune& t = tunes[i];
        int lo = 127, hi = 0;
        std::vector<double> sum(t.bars(), 0), count(t.bars(), 0);
        for (const Note& n : t.notes) {
            if (n.channel >= MELODY_CHANNELS) continue;
            lo = std::min(lo, n.velocity), hi = std::max(hi, n.velocity);
            sum[n.on / t.bar()] += n.velocity, count[n.on / t.bar()] += 1;
        }
        EXPECT_GE(hi - lo, 24) << "velocity " << lo << "-" << hi;
        // Four-bar averages of the melody's velocity: a build and a fall, at
        // least one step up and one down of 5 or more.
        std::vector<double> level;
        for (uint32_t b = 0; b + 4 <= t.bars(); b += 4) {
            double s = 0, c = 0;
            for (uint32_t k = b; k < b + 4; ++k) s += sum[k], c += count[k];
            if (c > 0) level.push_back(s / c);
        }
        double up = 0, down = 0;
        for (size_t k = 1; k < level.size(); ++k) {
            up = std::max(up, level[k] - level[k - 1]);
            down = std::max(down, level[k - 1] - level[k]);
        }
        double top = *std::max_element(level.begin(), level.end()), low = *std::min_element(level.begin(), level.end());
        EXPECT_GE(top - low, 12.0);
        EXPECT_GE(up, 5.0);
        EXPECT_GE(down, 5.0);
        // And some channel changes its volume as it goes.
        size_t changes = 0;
        for (const auto& v : t.volumeTicks) changes = std::max(changes, v.second.size());
        EXPECT_GT(changes, 1u);
    }
}

TEST_F(PkMusic, NotesStayInTheirRangesAndDrumsUseTheDrumChannel) {
    for (size_t i = 0; i < tunes.size(); ++i) {
        SCOPED_TRACE(i);
        const Tune& t = tunes[i];
        bool drums = false;
        for (const Note& n : t.notes) {
            SCOPED_TRACE(testing::Message() << "channel " << n.channel << " key " << n.key << " at " << n.on);
            EXPECT_GT(n.off, n.on);
            EXPECT_LE(n.off, t.end);
            if (n.channel == DRUM_CHANNEL) {
                drums = true;
                EXPECT_GE(n.key, 35);  // the General MIDI kit
                EXPECT_LE(n.key, 81);
            } else if (n.channel < MELODY_CHANNELS) {
                EXPECT_GE(n.key, 55);  // G3 to C7: clear and not shrill
                EXPECT_LE(n.key, 96);
            } else {
                EXPECT_GE(n.key, 28);
                EXPECT_LE(n.key, 96);
            }
        }
        EXPECT_TRUE(drums);
        // Only the drum channel has no program; every other channel that plays has one.
        EXPECT_EQ(t.programs.count(DRUM_CHANNEL), 0u);
        for (const Note& n : t.notes) {
            if (n.channel == DRUM_CHANNEL) continue;
            EXPECT_EQ(t.programs.count(n.channel), 1u) << n.channel;
        }
    }
}

TEST_F(PkMusic, TheSoftwarePlayerHasVoicesEnough) {
    // Allegro's software player mixes 24 voices for the tunes; leave room for
    // the notes that are still dying away.
    for (size_t i = 0; i < tunes.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::pair<uint32_t, int>> edges;
        for (const Note& n : tunes[i].notes) edges.push_back({n.on, 1}), edges.push_back({n.off, -1});
        std::sort(edges.begin(), edges.end());
        int now = 0, most = 0;
        for (auto e : edges) most = std::max(most, now += e.second);
        EXPECT_LE(most, 16);
    }
}

TEST_F(PkMusic, TheLoopSeamIsClean) {
    for (size_t i = 0; i < tunes.size(); ++i) {
        SCOPED_TRACE(i);
        const Tune& t = tunes[i];
        EXPECT_EQ(t.hangingNotes, 0);  // nothing left sounding into the next pass
        EXPECT_EQ(t.bends, 0);
        // The first beat plays melody and drums; the last beat is not dead air.
        bool melodyAtStart = false, drumsAtStart = false;
        uint32_t lastOff = 0;
        for (const Note& n : t.notes) {
            if (n.on == 0 && n.channel < MELODY_CHANNELS) melodyAtStart = true;
            if (n.on == 0 && n.channel == DRUM_CHANNEL) drumsAtStart = true;
            lastOff = std::max(lastOff, n.off);
        }
        EXPECT_TRUE(melodyAtStart);
        EXPECT_TRUE(drumsAtStart);
        EXPECT_GE(lastOff + t.division / 2, t.end);
        // Every pass starts from the same settings: each channel's program and
        // volume are set on the first tick, and the program never changes.
        for (const auto& v : t.volumeTicks) EXPECT_EQ(v.second.front(), 0u) << "channel " << v.first;
        for (const auto& p : t.programTicks) {
            EXPECT_EQ(p.second.size(), 1u) << "channel " << p.first;
            EXPECT_EQ(p.second.front(), 0u) << "channel " << p.first;
        }
    }
}

TEST_F(PkMusic, EveryTuneHasItsOwnCharacter) {
    std::set<std::vector<int>> voices;
    std::set<std::set<std::pair<uint32_t, int>>> openings;
    for (size_t i = 0; i < tunes.size(); ++i) {
        const Tune& t = tunes[i];
        std::vector<int> v;
        for (int ch = 0; ch < MELODY_CHANNELS; ++ch) v.push_back(*t.programs.at(ch).begin());
        voices.insert(v);
        std::set<std::pair<uint32_t, int>> opening;
        for (uint32_t b = 0; b < 4; ++b)
            for (auto n : melodyOfBar(t, b)) opening.insert({b * t.bar() + n.first, n.second});
        openings.insert(opening);
    }
    EXPECT_EQ(voices.size(), tunes.size()) << "two tunes share their melody instruments";
    EXPECT_EQ(openings.size(), tunes.size()) << "two tunes open alike";
}

}  // namespace
