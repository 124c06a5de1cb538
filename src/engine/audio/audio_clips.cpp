/*
 * Checks clips and keeps them by name as shared, read-only objects.
 */
#include "engine/audio/audio_clips.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

Result<std::shared_ptr<const AudioClip>> AudioClips::add(AudioClip clip) {
    std::string problem;
    if (clip.name.empty())
        problem = "a clip has no name";
    else if (!std::isfinite(clip.length) || clip.length <= 0)
        problem = "clip \"" + clip.name + "\" needs a length above 0 seconds";
    if (!problem.empty()) {
        Log::error("AudioClips: " + problem);
        return make_error(problem);
    }
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
    // The key is read from the shared clip because `clip` was moved from. Replacing an entry
    // leaves the old clip alive for sources that still hold it.
    clips_[shared->name] = shared;
    return shared;
}

std::shared_ptr<const AudioClip> AudioClips::find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

}  // namespace engine
