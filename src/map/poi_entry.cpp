/*
 * One scan is enough: an exact match wins wherever it stands, otherwise the first catch-all is
 * returned.
 */
#include "map/poi_entry.h"

namespace map {

const PoiEntry* find_poi_entry(const std::vector<PoiEntry>& entries, const std::string& kind) {
    const PoiEntry* any = nullptr;
    for (const PoiEntry& e : entries) {
        if (e.kind == kind) return &e;
        if (e.kind.empty() && !any) any = &e;
    }
    return any;
}

}  // namespace map
