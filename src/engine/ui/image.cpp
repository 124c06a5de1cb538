/*
 * Stores the fill fraction; NaN becomes 0 because clamp would pass it through.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::set_fill_amount(float amount) {
    fill_amount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
