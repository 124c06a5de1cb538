// DinoRecipe: the shape, proportions, ornaments and colours of one dinosaur kind, from which the
// dinosaur builder makes its figure. Lengths are in torso lengths (the torso is 1 long), so kinds
// compare by shape alone; the real size follows from the kind's weight. Constant data.
#pragma once

#include "game/content/models/paint.h"

namespace game::models {

enum class Stance { Biped, Quadruped };

enum class Horns {
    None,
    BrowKnobs,  // two small knobs over the eyes
    Bull,       // two thick horns standing out sideways
    Three,      // two long brow horns and a short nose horn
    Nose,       // one long nose horn
};

enum class Crest {
    None,
    Tube,        // a long hollow tube curving back from the head
    TwinRidges,  // two thin rounded crests along the top of the head
    Comb,        // a low fleshy comb on the back of the head
    Casque,      // a tall rounded crest over the beak
};

struct DinoRecipe {
    int id = 0;             // the kind's id, 0..27
    const char* kind = "";  // the catalogue's name, for reading the table
    float mass_kg = 100;    // sets the real size: heavier kinds stand larger
    Stance stance = Stance::Biped;

    float torso_width = 0.4f;   // across
    float torso_depth = 0.45f;  // top to bottom
    float hip_height = 0.8f;    // ground to the middle of the torso
    float torso_pitch = 0;      // degrees the front rises (negative: the hips stand higher)
    float chest = 0;            // -1..1: deeper at the chest (+) or at the hips (-)

    float neck_length = 0.35f;
    float neck_rise = 35;       // degrees above level
    float neck_radius = 0.14f;  // where it leaves the torso
    float head_length = 0.35f;
    float head_depth = 0.5f;    // head height / head length
    float head_width = 0.5f;    // head width / head length
    float snout_length = 0.4f;  // / head length
    float snout_width = 1;      // > 1 a flat duck bill, < 1 a narrow crocodile snout

    float tail_length = 1.4f;
    float tail_radius = 0.15f;  // where it leaves the torso
    float tail_lift = 0;        // degrees the tip rises (negative: droops)

    float leg_radius = 0.11f;  // at the thigh
    float arm_length = 0.2f;   // bipeds only; quadrupeds stand on their front legs

    Horns horns = Horns::None;
    float frill = 0;  // the frill's reach / head length; 0: none
    int frill_spikes = 0;
    int plates = 0;  // back plates from neck to tail
    float plate_height = 0;
    int tail_spikes = 0;  // in pairs, near the tail's end
    float sail = 0;       // the back sail's height; 0: none
    Crest crest = Crest::None;
    bool dome = false;          // a thick bony dome on the head
    bool armour = false;        // rows of bony knobs and side spikes
    bool club = false;          // a bony club at the tail's end
    bool wings = false;         // feathered gliding wings on the arms
    bool sickle_claws = false;  // a raised claw on each foot
    bool thumb_spikes = false;
    bool long_claws = false;  // long hand claws
    bool beak = false;        // the snout ends in a horny beak

    Palette palette;
};

}  // namespace game::models
