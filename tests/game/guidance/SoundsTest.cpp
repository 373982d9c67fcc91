// The game's sounds: each shortcut plays its one sound, the ring climbs through a combo, and
// the player's switch silences everything.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/GManager.h"
#include "game/guidance/MusicPlayer.h"
#include "game/guidance/SoundManager.h"
#include "game/guidance/Sounds.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Calls the static sound functions as game code would and checks them through what the audio
// system records: plays per sound type, total plays, last pitch and current music id. Each test
// builds its own world, so counts from one test don't reach another. Time moves only when a test
// ticks or runs that world, which lets the combo window and the music changes be stepped exactly.
// The last test uses a bare world instead, with no audio system installed.
struct SoundWorld {
    SoundWorld() : audio(eng::AudioSystem::Install(world.engine())) { world.Spawn("scene"); }
    ~SoundWorld() { eng::AudioSystem::Uninstall(world.engine()); }
    int Count(SoundType type) const { return audio.Count(static_cast<int>(type)); }
    float Pitch(SoundType type) const { return audio.LastPitch(static_cast<int>(type)); }
    // Must stay declared before audio: members are built in declaration order, and audio's
    // initializer already needs this world's engine. The destructor body runs before either member
    // goes, so Uninstall still has a live engine.
    eng::test::TestWorld world;
    eng::AudioSystem& audio;
};

TEST(SoundsTest, EachShortcutPlaysItsOneSound) {
    SoundWorld w;
    const struct {
        void (*shortcut)();
        SoundType type;
    } cases[] = {
        {Sounds::Cut, SoundType::Cut},
        {Sounds::Ring, SoundType::Ring},
        {Sounds::SecondCut, SoundType::SecondCut},
        {Sounds::Tax, SoundType::Tax},
        {Sounds::Bomb, SoundType::Bomb},
        {Sounds::Purchase, SoundType::Purchase},
        {Sounds::Refused, SoundType::Refused},
        {Sounds::Tap, SoundType::Tap},
        {Sounds::Goal, SoundType::Goal},
        {Sounds::LevelComplete, SoundType::LevelComplete},
        {Sounds::Footstep, SoundType::Footstep},
        {Sounds::PickUp, SoundType::PickUp},
        {Sounds::ZoneTick, SoundType::ZoneTick},
        {Sounds::AreaOpen, SoundType::AreaOpen},
        {Sounds::FurniturePlaced, SoundType::FurniturePlaced},
        {Sounds::RoomComplete, SoundType::RoomComplete},
    };
    // A new effect type without a row here stops the build. The two music types have no shortcut
    // and are not in the table.
    static_assert(std::size(cases) == EffectSoundTypeCount);
    for (const auto& c : cases) {
        const int before = w.audio.TotalPlays();
        c.shortcut();
        EXPECT_EQ(w.Count(c.type), 1) << SoundTypeName(c.type);
        // With the count above, this shows that the shortcut played its own sound and no other.
        // The world is shared by all rows, so a type listed twice would fail with a count of 2.
        EXPECT_EQ(w.audio.TotalPlays(), before + 1) << SoundTypeName(c.type);
    }
}

TEST(SoundsTest, TheRingClimbsASemitoneANoteThroughACombo) {
    SoundWorld w;
    float last = 0.0f;
    for (int note = 0; note < 5; ++note) {
        Sounds::Ring();
        EXPECT_FLOAT_EQ(w.Pitch(SoundType::Ring), SoundManager::RingPitch(note));
        EXPECT_GT(w.Pitch(SoundType::Ring), last);
        last = w.Pitch(SoundType::Ring);
        // Shorter than the streak window, so the next ring continues the combo.
        w.world.RunFor(0.2f);
    }
    // Twelve semitones double the pitch: 2^(12/12) = 2.
    EXPECT_NEAR(SoundManager::RingPitch(12), 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(SoundManager::RingPitch(40), SoundManager::RingPitch(12));   // an octave at most
    w.world.RunFor(SoundManager::RingStreakSeconds + 0.1f);                     // the combo is over
    Sounds::Ring();
    EXPECT_FLOAT_EQ(w.Pitch(SoundType::Ring), 1.0f);
}

TEST(SoundsTest, TheSwitchOffPlaysNothingAndIsKeptInTheStore) {
    SoundWorld w;
    Sounds::Bomb();
    w.world.Tick();
    EXPECT_GT(w.audio.ActiveVoices() + w.Count(SoundType::Bomb), 0);
    SoundManager::SetSoundOn(false);
    // The fallback is 1, so a key that was never written would read as on and fail here; only a
    // stored 0 passes.
    EXPECT_EQ(w.world.store().GetInt(SettingsKeys::SoundOn, 1), 0);
    EXPECT_EQ(w.audio.ActiveVoices(), 0);   // what played stops at once
    Sounds::Cut();
    Sounds::Ring();
    EXPECT_EQ(w.Count(SoundType::Cut) + w.Count(SoundType::Ring), 0);
    SoundManager::SetSoundOn(true);
    Sounds::Cut();
    // Exactly one play: the cut made while the sound was off is dropped, not held back until the
    // switch returns.
    EXPECT_EQ(w.Count(SoundType::Cut), 1);
}

// The music waits for the first touch, plays the runner's loop and then the idle world's once
// the offer is taken, stops with the speaker and comes back with it; each start is one play.
TEST(SoundsTest, TheMusicStartsAtTheFirstTouchFollowsTheHalfAndTheSwitch) {
    SoundWorld w;
    eng::SceneObject& controller = w.world.engine().CreateObject("GManager");
    controller.SetActive(false);   // a stand-in: only its half is read
    GManager& run = controller.AddComponent<GManager>();
    w.world.engine().CreateObject("Music").AddComponent<MusicPlayer>().gManager = &run;
    const auto music = [&] { return w.audio.MusicId(); };
    w.world.Tick(30);
    EXPECT_EQ(music(), -1) << "silent until the player touches the game";
    w.world.touches().Press(1, {100.0f, 100.0f});
    w.world.Tick();
    w.world.touches().Release(1);
    w.world.Tick();
    EXPECT_EQ(music(), static_cast<int>(SoundType::RunnerMusic));
    run.isFinished = true;   // the offer is taken
    w.world.Tick();
    EXPECT_EQ(music(), static_cast<int>(SoundType::IdleMusic));
    SoundManager::SetSoundOn(false);
    // Several frames, so a player that restarted its loop while the sound is off would be caught.
    w.world.Tick(10);
    EXPECT_EQ(music(), -1);
    SoundManager::SetSoundOn(true);
    w.world.Tick();
    EXPECT_EQ(music(), static_cast<int>(SoundType::IdleMusic));
    EXPECT_EQ(w.Count(SoundType::RunnerMusic), 1);
    // One start when the offer was taken and one when the sound came back; the runner's loop stays
    // at one because the switch was used only after the change.
    EXPECT_EQ(w.Count(SoundType::IdleMusic), 2);
}

TEST(SoundsTest, WithoutAnAudioLayerTheShortcutsDoNothing) {
    eng::test::TestWorld world;
    Sounds::Cut();
    Sounds::Ring();
    // A missing audio system is a normal state, not an error, so not even a log line is expected.
    EXPECT_TRUE(world.log().Lines().empty());
}

}  // namespace
}  // namespace game
