// AudioClips: the World's clip registry by name (`world.service<AudioClips>()`). Content adds
// the game's clips at start-up; scene builders and components look them up by the names the
// game uses. A clip without a name or without a positive, finite length is refused with a
// clear error. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/result.h"

namespace engine {

class World;

class AudioClips {
  public:
    explicit AudioClips(World&) {}

    // Stores `clip` (replacing one of the same name) and returns the shared clip.
    Result<std::shared_ptr<const AudioClip>> add(AudioClip clip);
    std::shared_ptr<const AudioClip> find(const std::string& name) const;  // null when missing

  private:
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace engine
