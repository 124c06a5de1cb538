/*
 * Keeps one manager registered per World and plays music and effects through three wired sources.
 * The direct switches end any running fade and start their clip at once. PlayBGM instead chains
 * two tweens: the first takes the volume to zero, and its completion starts the new clip and the
 * second, which brings the volume back. fading_ and heard_volume_ carry the state between those
 * steps, so whatever interrupts a fade has to go through end_fade or fade_volume.
 */
#include "game/shell/sound_manager.h"

#include <string>
#include <utility>

#include "engine/audio/audio_clips.h"
#include "engine/log.h"
#include "engine/registered.h"
#include "engine/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/state/common_data.h"
#include "game/state/game_data_manager.h"

namespace game {

namespace {
// The length of each half, so a full PlayBGM switch takes two seconds.
constexpr float kFadeSeconds = 1;
}

// A manager marked destroyed counts as none, which lets the next one register in awake().
SoundManager* SoundManager::instance(engine::World& world) {
    SoundManager* manager = world.run_state<engine::Registered<SoundManager>>().ref.get();
    return manager && !manager->destroyed() ? manager : nullptr;
}

// Binds the three switches that take no argument under their own names; the operations that need a
// clip are not bound.
SoundManager::SoundManager() {
    bind("PlayBGMMap", [this] { PlayBGMMap(); });
    bind("PlayBGMCatch", [this] { PlayBGMCatch(); });
    bind("PlayBGMAR", [this] { PlayBGMAR(); });
}

void SoundManager::awake() {
    SoundManager* current = instance(world());
    if (!current) {
        world().run_state<engine::Registered<SoundManager>>().ref = engine::Ref<SoundManager>(this);
        return;
    }
    // A repeated awake() of the registered manager must not remove it.
    if (current == this) return;
    // Destroying the object from inside its own creation would pull it out from under the
    // caller; it goes at the end of the frame and this manager never registers.
    engine::Log::info("SoundManager on \"" + object().name + "\": another manager is alive on \"" +
                      current->object().name + "\"; removing this one");
    world().destroy(object());
}

void SoundManager::use_registered_music() {
    const auto& clips = world().service<engine::AudioClips>();
    const std::pair<Clip*, const char*> wanted[] = {{&BGMMap, music_clips::kMap},
                                                    {&BGMMapChrist, music_clips::kMapChristmas},
                                                    {&BGMCatch, music_clips::kCatch},
                                                    {&BGMAR, music_clips::kAR}};
    for (auto [field, name] : wanted) {
        *field = clips.find(name);
        if (!*field)
            engine::Log::warning(std::string("SoundManager: no clip \"") + name +
                                 "\" is registered; that music stays silent");
    }
}

// Returns null after logging which field and operation were involved, so callers only test the
// pointer.
engine::AudioSource* SoundManager::wired(const engine::Ref<engine::AudioSource>& source,
                                         const char* field, const char* operation) const {
    if (source) return source.get();
    engine::Log::warning(std::string("SoundManager.") + operation + ": " + field +
                         " is not set; nothing plays");
    return nullptr;
}

void SoundManager::playUIEfx(Clip clip) {
    if (auto* source = wired(UIEFXSource, "UIEFXSource", "playUIEfx"))
        source->play_one_shot(std::move(clip));
}

void SoundManager::playAnimalEfx(Clip clip) {
    if (auto* source = wired(animalSource, "animalSource", "playAnimalEfx"))
        source->play_one_shot(std::move(clip));
}

void SoundManager::PlayBGMMap() {
    PlayNextBGM(CommonData::IsChristmas(world().clock()) ? BGMMapChrist : BGMMap);
}

void SoundManager::PlayBGMCatch() {
    PlayNextBGM(BGMCatch);
}

void SoundManager::PlayBGMAR() {
    PlayNextBGM(BGMAR);
}

void SoundManager::PlayNextBGM(Clip clip) {
    auto* music = wired(musicSource, "musicSource", "PlayNextBGM");
    if (!music) return;
    // The fade ends before the clip changes; otherwise its completion could later replace this
    // clip with the faded one.
    end_fade(*music);
    start_music(*music, std::move(clip));
}

void SoundManager::PlayBGM(Clip clip) {
    GameDataManager* store = GameDataManager::Instance(world());
    if (!store || !store->MusicState()) return;
    auto* music = wired(musicSource, "musicSource", "PlayBGM");
    if (!music) return;
    if (!music->clip()) {
        PlayNextBGM(std::move(clip));
        return;
    }
    // Saved only when no fade is running, because during one volume() is a passing value. With
    // music at 0.8, a second call made when the fade has reached 0.3 goes from 0.3 to 0 and still
    // rises to 0.8 afterwards.
    if (!fading_) heard_volume_ = music->volume();
    fading_ = true;
    // The Ref yields null once the manager is gone, so a completion that comes later does nothing.
    engine::Ref<SoundManager> self(this);
    fade_volume(*music, 0).on_complete([self, music, clip] {
        if (SoundManager* manager = self.get()) manager->fade_in(*music, clip);
    });
}

void SoundManager::start_music(engine::AudioSource& music, Clip clip) {
    music.set_clip(std::move(clip));
    music.play();
}

engine::TweenHandle SoundManager::fade_volume(engine::AudioSource& music, float to) {
    auto& tweens = world().service<engine::Tweens>();
    // Removing the source's running tween first leaves a single fade driving its volume. In a
    // takeover this also drops the earlier completion, so only the newest clip starts.
    tweens.kill(engine::TweenTarget(music));
    engine::AudioSource* source = &music;  // the tween dies with its target, never outlives it
    return tweens
        .value(
            music, [source] { return source->volume(); },
            [source](float v) { source->set_volume(v); }, to, kFadeSeconds)
        .ease(engine::Ease::Linear);
}

void SoundManager::fade_in(engine::AudioSource& music, Clip clip) {
    start_music(music, std::move(clip));
    engine::Ref<SoundManager> self(this);
    // fading_ stays true through the rise as well, and drops only when the volume is back at
    // heard_volume_.
    fade_volume(music, heard_volume_).on_complete([self] {
        if (SoundManager* manager = self.get()) manager->fading_ = false;
    });
}

// Without a running fade the volume is left alone, since heard_volume_ may be older than a volume
// set elsewhere. During one, the saved volume is put back so that the next clip does not start at
// a half-faded level.
void SoundManager::end_fade(engine::AudioSource& music) {
    if (!fading_) return;
    fading_ = false;
    world().service<engine::Tweens>().kill(engine::TweenTarget(music));
    music.set_volume(heard_volume_);
}

}  // namespace game
