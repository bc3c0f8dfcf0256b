// MIDI live control: running status, bends and the defaults track.
#include "xo/xomidi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

typedef std::vector<uint8_t> Bytes;

static std::vector<Bytes> sent;
static void captureOut(unsigned char* data, int length) { sent.push_back(Bytes(data, data + length)); }

// A piece in memory, its tracks malloc'd as Allegro's loader does.
struct Piece {
    MIDI* midi;
    explicit Piece(const std::vector<Bytes>& tracks) {
        midi = static_cast<MIDI*>(std::calloc(1, sizeof(MIDI)));
        midi->divisions = 96;
        for (size_t t = 0; t < tracks.size(); ++t) {
            midi->track[t].data = static_cast<unsigned char*>(std::malloc(tracks[t].size()));
            std::memcpy(midi->track[t].data, tracks[t].data(), tracks[t].size());
            midi->track[t].len = static_cast<int>(tracks[t].size());
        }
    }
    ~Piece() {
        for (int t = 0; t < MIDI_TRACKS; ++t) std::free(midi->track[t].data);
        std::free(midi);
    }
    Bytes track(int t) const { return Bytes(midi->track[t].data, midi->track[t].data + midi->track[t].len); }
};

static const Bytes EOT = {0x00, 0xFF, 0x2F, 0x00};

static Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class MidiTest : public ::testing::Test {
protected:
    void SetUp() override {
        sent.clear();
        xoMidiSetOutput(captureOut);
        xoMidiSetPitchBendRange(2);
        xoMidiEnableBendRangeControl();
        xoMidiResetChannelState();
    }
    void TearDown() override { xoMidiSetOutput(nullptr); }
    xoMidiControl ctl;
};

// The second note and the second note-off lean on running status; prepare writes their status
// bytes out, so the rewritten track is at most twice the input.
TEST_F(MidiTest, RunningStatusIsExpandedIntoExplicitStatusBytes) {
    Bytes in = cat({{0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x40, 0x10, 0x80, 0x3C, 0x00, 0x00, 0x3E, 0x00}, EOT});
    Piece p({in});
    xoMidiPrepare(&ctl, p.midi);
    Bytes want =
        cat({{0x00, 0x90, 0x3C, 0x40, 0x10, 0x90, 0x3E, 0x40, 0x10, 0x80, 0x3C, 0x00, 0x00, 0x80, 0x3E, 0x00}, EOT});
    EXPECT_EQ(p.track(0), want);
    EXPECT_LE(p.track(0).size(), 2 * in.size());
    EXPECT_TRUE(ctl.channels[0].bChannelUsed);
    EXPECT_TRUE(ctl.trackUsesChannel[0][0]);
    EXPECT_FALSE(ctl.channels[1].bChannelUsed);
    xoMidiRestore(&ctl);
}

// Bend events of channel 0 after the given bend-range events; checks the scaled values.
struct BendCase {
    const char* name;
    uint8_t commonRange;
    Bytes before;  // events ahead of the bend
    int32_t bend;
    int32_t want;
};

static Bytes rangeEvent(uint8_t semitones, uint8_t rpnLow = 0) {
    // Controllers 0x65 and 0x64 pick the registered parameter and 0x06 sets it; with rpnLow 0 that
    // is the pitch bend range in semitones, any other value picks a parameter the scaling ignores.
    return {0x00, 0xB0, 0x65, 0x00, 0x00, 0xB0, 0x64, rpnLow, 0x00, 0xB0, 0x06, semitones};
}

TEST_F(MidiTest, BendsAreRescaledToTheCommonRange) {
    // The offset from centre scales by the channel's range over the common one: 683 times 12 over
    // 2 is 4098. A repeated range event or none at all leaves the channel at range 2, so against a
    // common range of 1 an offset of 100 doubles to 200.
    const BendCase cases[] = {
        {"range 12 to 2", 2, rangeEvent(12), 8192 + 683, 8192 + 4098},
        {"negative clamps at 0", 2, rangeEvent(12), 0, 0},
        {"large clamps at top", 2, rangeEvent(12), 16383, 16383},
        {"two range events count as 2", 1, cat({rangeEvent(12), rangeEvent(12)}), 8192 + 100, 8192 + 200},
        {"no range event counts as 2", 1, {}, 8192 - 100, 8192 - 200},
        {"range of another rpn ignored", 1, rangeEvent(12, 1), 8192 + 10, 8192 + 20},
    };
    for (const BendCase& c : cases) {
        SCOPED_TRACE(c.name);
        xoMidiSetPitchBendRange(c.commonRange);
        // Pitch bend data is the low 7 bits first, then the high 7.
        Bytes bend = {0x00, 0xE0, static_cast<uint8_t>(c.bend & 0x7F), static_cast<uint8_t>(c.bend >> 7)};
        Piece p({cat({c.before, bend, EOT})});
        xoMidiPrepare(&ctl, p.midi);
        Bytes out = p.track(0);
        // Skipping the delta and status byte lands on the two data bytes of the bend.
        size_t at = c.before.size() + 2;
        ASSERT_GE(out.size(), at + 2);
        EXPECT_EQ(out[at] | (out[at + 1] << 7), c.want);
        EXPECT_TRUE(ctl.channels[0].bBendUsed);
        xoMidiRestore(&ctl);
    }
}

TEST_F(MidiTest, BendBeforeTheRangeEventIsScaledWithRangeTwo) {
    xoMidiSetPitchBendRange(1);
    int32_t v = 8192 + 50;
    Piece p({cat({{0x00, 0xE0, static_cast<uint8_t>(v & 0x7F), static_cast<uint8_t>(v >> 7)}, rangeEvent(12), EOT})});
    xoMidiPrepare(&ctl, p.midi);
    Bytes out = p.track(0);
    // The bend comes before the range event, so it is scaled with range 2: 50 times 2 over 1 gives
    // 100, while the channel still records one range event of 12.
    EXPECT_EQ(out[2] | (out[3] << 7), 8192 + 100);
    EXPECT_EQ(ctl.channels[0].bendRangeCount, 1);
    EXPECT_EQ(*ctl.channels[0].bendRangeData, 12);
    xoMidiRestore(&ctl);
}

TEST_F(MidiTest, DefaultsTrackFillsEveryMissingSetting) {
    // Channel 1 has its own program; every other setting is missing everywhere.
    Piece p({cat({{0x00, 0xC1, 0x05, 0x00, 0x90, 0x3C, 0x40}, EOT})});
    // A nonzero return says track 1 was added as a defaults track; it had no data before, so the
    // saved pointer is null.
    EXPECT_NE(xoMidiPrepare(&ctl, p.midi), 0);
    ASSERT_NE(p.midi->track[1].data, nullptr);
    EXPECT_EQ(ctl.savedTrackLength[1], XO_MIDI_DEFAULTS_TRACK);
    EXPECT_EQ(ctl.savedTrackData[1], nullptr);
    Bytes d = p.track(1);
    Bytes channel0 = {0x00, 0xC0, 0x00, 0x00, 0xB0, 0x07, 0x64, 0x00, 0xB0, 0x0A, 0x40,
                      0x00, 0xB0, 0x65, 0x00, 0x00, 0x64, 0x00, 0x00, 0x06, 0x02};
    Bytes channel1 = {0x00, 0xB1, 0x07, 0x64, 0x00, 0xB1, 0x0A, 0x40, 0x00,
                      0xB1, 0x65, 0x00, 0x00, 0x64, 0x00, 0x00, 0x06, 0x02};
    // Fifteen channels take 21 bytes each for program, volume 100, pan 64 and range 2; channel 1
    // takes 18 because its own program is kept; then the end-of-track event.
    ASSERT_EQ(d.size(), 21u * 15 + 18 + 4);
    EXPECT_EQ(Bytes(d.begin(), d.begin() + 21), channel0);
    EXPECT_EQ(Bytes(d.begin() + 21, d.begin() + 39), channel1);
    EXPECT_EQ(Bytes(d.end() - 4, d.end()), EOT);
    // Every channel, used or not, gets program 0 and points into the defaults track.
    for (int c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(ctl.channels[c].programCount, 1);
        EXPECT_EQ(*ctl.channels[c].programData, c == 1 ? 5 : 0);
        EXPECT_EQ(ctl.channels[c].volumeCount, 1);
        EXPECT_EQ(*ctl.channels[c].volumeData, 100);
        EXPECT_EQ(*ctl.channels[c].panData, 64);
        EXPECT_EQ(*ctl.channels[c].bendRangeData, 2);
        // The defaults track is not counted as a user of any channel.
        EXPECT_FALSE(ctl.trackUsesChannel[1][c]);
    }
    EXPECT_FALSE(ctl.channels[2].bChannelUsed);
    xoMidiRestore(&ctl);
}

TEST_F(MidiTest, FullPieceGetsNoDefaultsTrack) {
    // With all 32 track slots filled there is no room for a defaults track, so prepare returns 0
    // and channel 0 gets no program.
    std::vector<Bytes> tracks(32, cat({{0x00, 0x90, 0x3C, 0x40}, EOT}));
    Piece p(tracks);
    EXPECT_EQ(xoMidiPrepare(&ctl, p.midi), 0);
    EXPECT_EQ(ctl.channels[0].programCount, 0);
    xoMidiRestore(&ctl);
}

TEST_F(MidiTest, RestorePutsEveryTrackBack) {
    Piece p({cat({{0x00, 0x90, 0x3C, 0x40, 0x10, 0x3C, 0x00}, EOT}), cat({{0x00, 0xC2, 0x03}, EOT})});
    unsigned char* data[MIDI_TRACKS];
    int len[MIDI_TRACKS];
    for (int t = 0; t < MIDI_TRACKS; ++t) {
        data[t] = p.midi->track[t].data;
        len[t] = p.midi->track[t].len;
    }
    xoMidiPrepare(&ctl, p.midi);
    // Prepare swaps track 0 for a rewritten copy and fills the empty track 2; restore must bring
    // back each original pointer and length, null included.
    EXPECT_NE(p.midi->track[0].data, data[0]);
    EXPECT_NE(p.midi->track[2].data, nullptr);
    xoMidiRestore(&ctl);
    for (int t = 0; t < MIDI_TRACKS; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(p.midi->track[t].data, data[t]);
        EXPECT_EQ(p.midi->track[t].len, len[t]);
    }
}

TEST_F(MidiTest, TempoIsStoredAndSentOnlyWhileAPiecePlays) {
    // The tempo event holds 0x0F4240, one million microseconds per quarter note.
    Piece p({cat({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x90, 0x3C, 0x40}, EOT})});
    xoMidiPrepare(&ctl, p.midi);
    ASSERT_EQ(ctl.tempoCount, 1);

    long pos = midi_pos;
    // A negative midi_pos means no piece is playing, so setting the tempo only rewrites the stored
    // event: 120 bpm gives 500000, 0x07A120, at byte 4 of track 0.
    ASSERT_LT(pos, 0);
    xoMidiSetTempoBpm(120, &ctl);
    EXPECT_EQ(Bytes(ctl.tempoData, ctl.tempoData + 3), (Bytes{0x07, 0xA1, 0x20}));
    EXPECT_EQ(p.track(0)[4], 0x07);
    EXPECT_TRUE(sent.empty());

    midi_pos = 0;
    xoMidiSetTempoBpm(120, &ctl);
    // 60000000 over 7 truncates to 8571428, 0x82CA24; with midi_pos at 0 each set sends a tempo
    // meta message as well as storing it.
    xoMidiSetTempoBpm(7, &ctl);  // 8571428 microseconds
    midi_pos = pos;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes{0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}));
    EXPECT_EQ(sent[1], (Bytes{0xFF, 0x51, 0x03, 0x82, 0xCA, 0x24}));
    EXPECT_EQ(Bytes(ctl.tempoData, ctl.tempoData + 3), (Bytes{0x82, 0xCA, 0x24}));
    xoMidiRestore(&ctl);
}

TEST_F(MidiTest, TwoTempoEventsAreLeftAlone) {
    Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};
    Piece p({cat({tempo, tempo, EOT})});
    xoMidiPrepare(&ctl, p.midi);
    // With two tempo events neither is rewritten.
    EXPECT_EQ(ctl.tempoCount, 2);
    xoMidiSetTempoBpm(120, &ctl);
    EXPECT_EQ(p.track(0)[4], 0x0F);
    EXPECT_EQ(p.track(0)[11], 0x0F);
    xoMidiRestore(&ctl);
}

TEST_F(MidiTest, ShiftWrapsTheLiveBendAndPatchesTheFirstTrackOfTheChannel) {
    xoMidiSetPitchBendRange(2);
    Bytes bends = {0x00, 0xE3, 0x00, 0x40, 0x10, 0xE3, 0x7F, 0x7F, 0x00, 0xE1, 0x00, 0x40};
    Piece p({cat({bends, EOT}), cat({{0x00, 0xE3, 0x00, 0x40}, EOT})});
    xoMidiPrepare(&ctl, p.midi);
    // The shift is cumulative and wraps in 14 bits: 8192 plus 8188 is 16380, sent as 0x7C, 0x7F;
    // another 100 gives 16480, which wraps to 96.
    xoMidiShiftChannelPitch(&ctl, 3, 16380 - 8192);
    xoMidiShiftChannelPitch(&ctl, 3, 100);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes{0xE3, 0x7C, 0x7F}));
    EXPECT_EQ(sent[1], (Bytes{0xE3, 96, 0x00}));
    Bytes t0 = p.track(0), t1 = p.track(1);
    // Only channel 3's bends in its first track take the total shift of 8288, each wrapping on its
    // own.
    EXPECT_EQ(t0[2] | (t0[3] << 7), (8192 + 8188 + 100) & 0x3FFF);
    EXPECT_EQ(t0[6] | (t0[7] << 7), (16383 + 8188 + 100) & 0x3FFF);
    EXPECT_EQ(t0[10] | (t0[11] << 7), 8192);  // another channel
    EXPECT_EQ(t1[2] | (t1[3] << 7), 8192);    // a later track of the channel
    xoMidiRestore(&ctl);
}

TEST_F(MidiTest, MalformedTracksStayUnprepared) {
    const struct {
        const char* name;
        Bytes track;
    } cases[] = {
        {"delta runs off the end", {0x00, 0x90, 0x3C, 0x40, 0x81, 0x82}},
        {"note data cut short", {0x00, 0x90, 0x3C}},
        {"meta length beyond the track", {0x00, 0xFF, 0x01, 0x40, 0x41, 0x42}},
        {"meta length never ends", {0x00, 0xFF, 0x01, 0x81, 0x81, 0x81, 0x81, 0x01}},
        {"sysex length beyond the track", {0x00, 0xF0, 0x7F, 0x01, 0x02}},
        {"running status without a status", {0x00, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00}},
        {"data byte with bit 7", {0x00, 0xC0, 0x85, 0x00, 0xFF, 0x2F, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Track 0 is well formed and sets channel 5's program; track 1 is the broken one in each
        // case.
        Piece p({cat({{0x00, 0xC5, 0x01}, EOT}), c.track});
        unsigned char* before = p.midi->track[1].data;
        xoMidiPrepare(&ctl, p.midi);
        // A malformed track keeps its buffer and bytes, gets no saved copy and marks no channel as
        // used, while the good track is still indexed.
        EXPECT_EQ(p.midi->track[1].data, before);
        EXPECT_EQ(p.track(1), c.track);
        EXPECT_EQ(ctl.savedTrackData[1], nullptr);
        EXPECT_FALSE(ctl.trackUsesChannel[1][0]);
        EXPECT_FALSE(ctl.channels[0].bChannelUsed);
        EXPECT_EQ(ctl.channels[5].programCount, 1);  // the good track is indexed
        EXPECT_NE(ctl.savedTrackData[0], nullptr);
        xoMidiRestore(&ctl);
        EXPECT_EQ(p.midi->track[1].data, before);
        EXPECT_EQ(p.midi->track[2].data, nullptr);
    }
}

TEST_F(MidiTest, CopyStopsAtEndOfTrack) {
    Piece p({cat({{0x00, 0x90, 0x3C, 0x40}, EOT, {0x00, 0xC0, 0x09}})});
    xoMidiPrepare(&ctl, p.midi);
    // Bytes after the end-of-track event are dropped from the copy, so the trailing program change
    // never counts and channel 0's program comes from the defaults track.
    EXPECT_EQ(p.track(0), cat({{0x00, 0x90, 0x3C, 0x40}, EOT}));
    EXPECT_EQ(*ctl.channels[0].programData, 0);  // from the defaults track, not the trailing bytes
    xoMidiRestore(&ctl);
}
