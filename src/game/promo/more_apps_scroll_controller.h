// MoreAppsScrollController: the more-apps page's list view. `AddItem` makes an entry from the
// item template (a resource path) as the last child of the list content, which grows to hold
// its entries; `ClearList` removes them all. The mouse wheel or a finger dragged over the page
// scrolls the content within its viewport. Main thread.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "game/promo/item_view.h"

namespace game {

class MoreAppsScrollController : public engine::Component {
  public:
    std::string item;  // resource path of the entry template (its root carries an ItemView)
    engine::Ref<engine::RectTransform> _fitter;  // the list content, top-anchored in its viewport
    float itemHeight = 220;                      // canvas units per entry
    float scrollSpeed = 120;                     // canvas units per wheel notch

    int ItemCount() const { return _itemCount; }
    void AddItem(const ItemContainer& container);
    void ClearList();

    void update() override;

  private:
    void ScrollBy(float units);
    int _itemCount = 0;
};

}  // namespace game
