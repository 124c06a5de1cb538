// DinoInfo: the record of one concrete dinosaur, made when it spawns on the map (or when the
// info panel shows a caught kind). Held by shared_ptr: the tile memory, the animal's range
// trigger and the store's CurrentCatchDinoInfo share one record, so a catch date set by the
// catch screen is seen by all of them. Main thread.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

class DinoInfo {
  public:
    DinoInfo() = default;  // the empty record: kind 0, no texts
    // A fresh animal of kind `id`: name and text from `world`'s catalogue and a new unique id;
    // an id the catalogue does not hold leaves the record empty.
    DinoInfo(engine::World& world, int id);
    // The given values and a new unique id (the info panel's record of a caught kind).
    DinoInfo(engine::World& world, int id, std::string name, std::string catchDate,
             std::string infocontent);

    const std::string& UniqueID() const { return unique_id; }
    int ID() const { return id; }
    const std::string& PetName() const { return petName; }
    const std::string& InfoContent() const { return infoContent; }
    const std::string& CatchDate() const { return catchDate; }
    void SetCatchDate(std::string date) { catchDate = std::move(date); }

    std::string unique_id;    // the store's unique-id clock when the record was made
    int id = 0;               // kind id
    std::string petName;      // the kind's display name
    std::string catchDate;    // month/day/year, set by the catch screen
    std::string infoContent;  // the kind's description
};

}  // namespace game
