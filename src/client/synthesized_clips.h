// The game's sounds made at start-up, until recorded clips exist: a music loop per screen, the
// interface clicks, panel and tick sounds, reward jingles, the camera shutter, a call for each
// of the 28 kinds and the character's touch reactions. They are registered in the World's clip
// registry under the names the scenes look up:
//
//   music     BGMMap, BGMMapChrist, BGMCatch, BGMAR (each loops seamlessly)
//   clicks    ButtonClickAudio, ButtonClick, actionButtonEFX, ConfrimButtonEFX,
//             confrimButtonEFX, CancleButtonEfX
//   others    PanelShowAudio, TimeAudio, GiveReward, BuyOk, SpawnPlayer, CameraEFX, EnterClip
//   animals   AnimalCall_1 .. AnimalCall_28 (the number of the kind's template, id + 1)
//   touches   TouchAction_1 .. TouchAction_6 (one per reaction type)
//
// A name that already holds a clip with real samples (a recorded one) is left alone; silent
// placeholders of those names are replaced. Main thread, before the scenes are built.
#pragma once

#include <string>
#include <vector>

namespace engine {
class AudioClips;
}

namespace client {

inline constexpr int kSynthSampleRate = 22050;

std::vector<std::string> synthesized_clip_names();
// Returns how many clips it registered.
int register_synthesized_clips(engine::AudioClips& clips);

}  // namespace client
