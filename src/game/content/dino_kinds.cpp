/*
 * Holds the name and text of each dinosaur kind in one constant table, built on the first call and
 * handed out by reference. An entry is a brace list in the order name, id, text, and the text is
 * written as adjacent string literals that the language joins into one. Entries stand in id order,
 * so position and id are the same number. That id ties a kind to what is kept elsewhere: the info
 * panel indexes its display objects and button pictures with it, and the collection cell builds
 * its preference key from it.
 */
#include "game/content/dino_kinds.h"

namespace game {

// One line per kind: id, display name, the text of the catch-success and info panels.
// The id is the index of the kind's map template, icon, AR model and button picture.
const std::vector<DinoState>& dino_kinds() {
    // Initialised once; threads that arrive during the first call wait for that one build. A new
    // kind goes at the end with id 28, and kDinoKindCount then has to become 29, since nothing in
    // this function compares the two. A row inserted before Velociraptor would leave entry 2
    // without id 2, and renumbering the rows to match would change the keys that catches are
    // stored under, so a caught kind would show up as another. Joined literals get no space
    // between them, so each piece of a text except its last ends with one.
    static const std::vector<DinoState> kinds = {
        {"Tyrannosaurus", 0,
         "One of the largest meat-eaters ever to walk the earth, up to 12 metres long, it lived "
         "in western North America at the very end of the Cretaceous. Its bite was among the "
         "strongest of any land animal, and its small two-fingered arms were surprisingly "
         "muscular."},
        {"Triceratops", 1,
         "A plant-eater with three horns on its face and a broad bony frill, it roamed North "
         "America 68 to 66 million years ago. At about 9 metres long it lived alongside "
         "Tyrannosaurus and may have had to fight it off."},
        {"Velociraptor", 2,
         "A feathered hunter about the size of a turkey that lived in the deserts of Mongolia "
         "around 75 million years ago. It carried a large sickle-shaped claw on the second toe "
         "of each foot."},
        {"Stegosaurus", 3,
         "Famous for the two rows of tall plates along its back and the four spikes on its "
         "tail, it lived in the Late Jurassic of North America. Its brain was remarkably small "
         "for an animal some 9 metres long."},
        {"Brachiosaurus", 4,
         "A giant long-necked plant-eater of the Late Jurassic whose front legs were longer than "
         "its hind legs, so it stood like a giraffe. It could reach leaves about 9 metres above "
         "the ground."},
        {"Ankylosaurus", 5,
         "An armoured plant-eater covered in bony plates, with a heavy club of bone at the end "
         "of its tail. It lived in North America at the end of the Cretaceous, and a swing of "
         "its club could break a predator's bones."},
        {"Spinosaurus", 6,
         "A huge predator of Cretaceous North Africa with a tall sail on its back and a long, "
         "crocodile-like snout. It spent much of its life in and around rivers, hunting large "
         "fish."},
        {"Parasaurolophus", 7,
         "A duck-billed plant-eater with a long hollow crest curving back from its head. Air "
         "blown through the crest may have made deep trumpeting calls across the plains of "
         "North America about 76 million years ago."},
        {"Pachycephalosaurus", 8,
         "Its skull was topped by a dome of solid bone up to 25 centimetres thick, ringed with "
         "small knobs and spikes. This two-legged plant-eater lived in North America at the end "
         "of the Cretaceous."},
        {"Allosaurus", 9,
         "The top predator of the Late Jurassic in North America, about 9 metres long, with a "
         "pair of small horns above its eyes. It may have attacked by striking with its open "
         "upper jaw like a hatchet."},
        {"Diplodocus", 10,
         "One of the longest dinosaurs known, more than 25 metres from nose to tail, most of it "
         "neck and whip-like tail. It stripped leaves from branches with its peg-like front "
         "teeth in the Late Jurassic of North America."},
        {"Iguanodon", 11,
         "A large plant-eater of Early Cretaceous Europe and one of the first dinosaurs ever "
         "named, in 1825. Each thumb bore a sharp spike, and it could walk on two legs or on "
         "all four."},
        {"Carnotaurus", 12,
         "A fast predator from Cretaceous Argentina whose name means 'meat-eating bull', for the "
         "two thick horns above its eyes. Its arms were even smaller than those of "
         "Tyrannosaurus."},
        {"Dilophosaurus", 13,
         "One of the first large predators, from the Early Jurassic of North America, about 7 "
         "metres long with two thin rounded crests on its head. The crests were probably for "
         "display rather than for fighting."},
        {"Gallimimus", 14,
         "A long-legged, ostrich-like dinosaur from Late Cretaceous Mongolia and one of the "
         "fastest runners of its time. It had a toothless beak and probably ate plants, insects "
         "and small animals."},
        {"Compsognathus", 15,
         "One of the smallest dinosaurs known, about the size of a chicken, from the Late "
         "Jurassic of Germany and France. A fossil with a lizard in its stomach shows that it "
         "hunted small, quick prey."},
        {"Styracosaurus", 16,
         "A horned plant-eater whose frill was crowned with four to six long spikes and whose "
         "nose horn grew up to 60 centimetres long. It lived in North America about 75 million "
         "years ago."},
        {"Therizinosaurus", 17,
         "A strange plant-eating cousin of the meat-eaters, known for hand claws up to half a "
         "metre long. It lived in Late Cretaceous Mongolia and probably used its claws to pull "
         "branches within reach."},
        {"Baryonyx", 18,
         "A fish-eating predator from Early Cretaceous England with a narrow snout and a thumb "
         "claw about 30 centimetres long. Fish scales were found where its stomach had been."},
        {"Protoceratops", 19,
         "A sheep-sized horned dinosaur with a frill and a parrot-like beak from Late Cretaceous "
         "Mongolia. One famous fossil shows a Protoceratops locked in combat with a "
         "Velociraptor."},
        {"Oviraptor", 20,
         "Its name means 'egg thief', given because it was found on a nest, but later finds "
         "showed it was brooding its own eggs. This feathered, beaked dinosaur lived in Late "
         "Cretaceous Mongolia."},
        {"Microraptor", 21,
         "A crow-sized feathered dinosaur from Early Cretaceous China with long flight feathers "
         "on its arms and its legs. It could glide, and perhaps fly, between trees, and its "
         "feathers shone a glossy black."},
        {"Argentinosaurus", 22,
         "One of the largest land animals that ever lived, a long-necked plant-eater from "
         "Cretaceous Argentina some 30 to 35 metres long. A single one of its back bones stands "
         "about as tall as a person."},
        {"Edmontosaurus", 23,
         "A large duck-billed plant-eater of Late Cretaceous North America with hundreds of "
         "teeth packed into grinding rows. Some fossils even preserve its skin and a fleshy comb "
         "on its head."},
        {"Giganotosaurus", 24,
         "A giant predator from Cretaceous Argentina, rivalling Tyrannosaurus at 12 to 13 metres "
         "long. It lived about 98 million years ago, long before Tyrannosaurus appeared."},
        {"Kentrosaurus", 25,
         "A smaller African cousin of Stegosaurus from Late Jurassic Tanzania, about 4.5 metres "
         "long. Plates ran along its neck and back and turned into long sharp spikes over its "
         "hips and tail."},
        {"Apatosaurus", 26,
         "A massive long-necked plant-eater of Late Jurassic North America, heavier and sturdier "
         "than its relative Diplodocus. It may have cracked its long thin tail like a whip."},
        {"Deinonychus", 27,
         "A wolf-sized feathered hunter from Early Cretaceous North America with a large sickle "
         "claw on each foot. Its discovery in the 1960s showed that dinosaurs could be active, "
         "agile animals."},
    };
    // Callers share this one table. Bind the result to a reference, because a plain auto would
    // copy the whole vector. The vector is const and static, so its entries do not move, and a
    // pointer to one stays good until static objects are destroyed at program exit. Kind 4 is
    // dino_kinds()[4], Brachiosaurus; operator[] makes no range check, so an id that comes from
    // stored data must first be tested against 0 and the size, 27 being the last valid one.
    return kinds;
}

}  // namespace game
