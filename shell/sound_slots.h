// The sound-effect slots by what the game and the front end play them for.
#pragma once
#include <cstdint>

// A slot is a type of its own: a bare number does not pass for one.
struct SoundSlot {
    int32_t index;
    constexpr explicit SoundSlot(int32_t i) : index(i) {}
};

constexpr bool operator==(SoundSlot a, SoundSlot b) { return a.index == b.index; }
constexpr bool operator!=(SoundSlot a, SoundSlot b) { return a.index != b.index; }

constexpr SoundSlot SOUND_SWITCH_IN{0};  // back to the program; also a level's start
constexpr SoundSlot SOUND_POCKLET_NESTS{1};
constexpr SoundSlot SOUND_DUCK_NESTS{2};
constexpr SoundSlot SOUND_SUPER_POCKLET_NESTS{3};
constexpr SoundSlot SOUND_SUPER_DUCK_NESTS{4};
constexpr SoundSlot SOUND_POCKLET_LAYS{5};
constexpr SoundSlot SOUND_DUCK_LAYS{6};
constexpr SoundSlot SOUND_SUPER_POCKLET_LAYS{7};
constexpr SoundSlot SOUND_SUPER_DUCK_LAYS{8};
constexpr SoundSlot SOUND_THROW_POCKLET{7};  // the title's super-fowl throw
constexpr SoundSlot SOUND_THROW_DUCK{8};
constexpr SoundSlot SOUND_POCKLET_HATCHES{9};
constexpr SoundSlot SOUND_DUCK_HATCHES{10};
constexpr SoundSlot SOUND_INTERCHANGE_SWITCHES{11};  // by the player or by fullness
constexpr SoundSlot SOUND_OBJECT_INTERCHANGE_SWITCHES{12};
constexpr SoundSlot SOUND_CONTROL_PIPE_SWITCHES{13};
constexpr SoundSlot SOUND_EXPLOSION{14};
constexpr SoundSlot SOUND_BOMB_LIT{15};
constexpr SoundSlot SOUND_EGG_VANISHES{16};
constexpr SoundSlot SOUND_POCKLET_VANISHES{17};
constexpr SoundSlot SOUND_DUCK_VANISHES{18};
constexpr SoundSlot SOUND_WARP_ENTERED{19};
constexpr SoundSlot SOUND_WARP_LEFT{20};
constexpr SoundSlot SOUND_EXIT_REACHED{21};
constexpr SoundSlot SOUND_INCUBATOR_EMPTIED{22};
constexpr SoundSlot SOUND_INCUBATOR_TAKES_POCKLET_EGGS{23};
constexpr SoundSlot SOUND_INCUBATOR_TAKES_DUCK_EGGS{24};
constexpr SoundSlot SOUND_SPLITTER_TURNS{25};
constexpr SoundSlot SOUND_POCKLET_GOES_SUPER{26};
constexpr SoundSlot SOUND_DUCK_GOES_SUPER{27};
constexpr SoundSlot SOUND_RADIOACTIVE_FEED{28};
constexpr SoundSlot SOUND_DELAY_CAPTURES{29};
constexpr SoundSlot SOUND_DELAY_RELEASES{30};
constexpr SoundSlot SOUND_DELAYED_EGGS_RELEASED{31};  // all at once, by the player
constexpr SoundSlot SOUND_SEPARATOR_SORTS{32};
constexpr SoundSlot SOUND_POCKLET_TAP{33};
constexpr SoundSlot SOUND_DUCK_EGG_TAP{34};
constexpr SoundSlot SOUND_FIGHT{35};
constexpr SoundSlot SOUND_SUPER_POCKLET_WINS{36};
constexpr SoundSlot SOUND_SUPER_DUCK_WINS{37};
constexpr SoundSlot SOUND_SUPER_CLASH{38};
constexpr SoundSlot SOUND_LEVEL_WON{39};
constexpr SoundSlot SOUND_LEVEL_LOST{40};
constexpr SoundSlot SOUND_EGG_INCUBATED{41};
constexpr SoundSlot SOUND_CLOCK_TAKEN{42};  // at the panel's clock
constexpr SoundSlot SOUND_EXTRA_TIME{43};
constexpr SoundSlot SOUND_TIME_TAKEN_AWAY{44};
constexpr SoundSlot SOUND_POCKLET_TAKES_KEY{45};
constexpr SoundSlot SOUND_DUCK_TAKES_KEY{46};
constexpr SoundSlot SOUND_LOCKS_OPEN{47};
constexpr SoundSlot SOUND_LOCKS_CLOSE{48};
constexpr SoundSlot SOUND_MINIMUM_SPEED_RAISED{49};
constexpr SoundSlot SOUND_BOARD{50};  // a front-end board arriving
constexpr SoundSlot SOUND_CHARGE_END{51};
