/*
 * Keeps a count of switched-on corners in every tree branch, so a search can drop a whole branch
 * on one test. build() and rebuild() lay out the tree, while enable() and disable() either adjust
 * the counts from a leaf to the root or edit the waiting list. An id is in the tree, in the list
 * or in neither, as leaf_of_ and extra_at_ tell.
 */
#include "map/pipeline/corner_index.h"

#include <cmath>

namespace map {

void CornerIndex::build(std::vector<Corner> corners, std::size_t id_count) {
    leaf_of_.assign(id_count, -1);
    enabled_.assign(id_count, 0);
    extra_at_.assign(id_count, -1);
    extra_.clear();
    corners_ = std::move(corners);
    rebuild();
}

// The tree anew from the corners switched on, in it or waiting.
void CornerIndex::rebuild() {
    std::vector<Corner> on;
    on.reserve(corners_.size() + extra_.size());
    for (const Corner& c : corners_) {
        // On the first build no id has a leaf yet, so all corners pass; later only those still
        // enabled do.
        if (leaf_of_[std::size_t(c.id)] < 0 || enabled_[std::size_t(c.id)]) on.push_back(c);
        leaf_of_[std::size_t(c.id)] = -1;
    }
    for (const Corner& c : extra_) {
        on.push_back(c);
        extra_at_[std::size_t(c.id)] = -1;
    }
    extra_.clear();
    corners_ = std::move(on);
    branches_.clear();
    // Finds the power of two of leaves that can hold all corners. For 100 corners it is 16 (16 * 8
    // = 128), giving 32 slots; halving reaches leaves by depth 4, whose highest index is 30.
    std::size_t size = 1;
    while (size * kLeafSize < corners_.size()) size *= 2;
    branches_.resize(2 * size);
    build_branch(0, 0, static_cast<int>(corners_.size()), 0);
    for (const Corner& c : corners_) {
        // Cleared first, because set_in_tree() returns early on an unchanged flag and the branch
        // counts would stay 0.
        enabled_[std::size_t(c.id)] = 0;
        set_in_tree(c.id, true);
    }
}

void CornerIndex::build_branch(std::size_t b, int begin, int end, int depth) {
    Branch& br = branches_[b];
    br = {0, 0, 0, 0, begin, end, 0, end - begin <= kLeafSize, 0};
    const auto first = corners_.begin() + begin, last = corners_.begin() + end;
    if (first != last) {
        br.min_x = br.max_x = first->x;
        br.min_y = br.max_y = first->y;
        for (auto it = first; it != last; ++it) {
            br.min_x = std::min(br.min_x, it->x);
            br.max_x = std::max(br.max_x, it->x);
            br.min_y = std::min(br.min_y, it->y);
            br.max_y = std::max(br.max_y, it->y);
        }
        // A box with x from -3 to 2 and y from 1 to 4 has reach 3 + 4 = 7.
        br.reach = std::max(std::abs(br.min_x), std::abs(br.max_x)) +
                   std::max(std::abs(br.min_y), std::abs(br.max_y));
    }
    if (br.leaf) {
        for (auto it = first; it != last; ++it) leaf_of_[static_cast<std::size_t>(it->id)] = int(b);
        return;
    }
    // Split across the longer side of the box, so long thin rings still get small boxes.
    const bool by_x = br.max_x - br.min_x >= br.max_y - br.min_y;
    const int middle = begin + (end - begin) / 2;
    // Only the halves matter, not the order within them, so a full sort is not needed.
    std::nth_element(
        first, corners_.begin() + middle, last,
        [by_x](const Corner& p, const Corner& q) { return by_x ? p.x < q.x : p.y < q.y; });
    build_branch(2 * b + 1, begin, middle, depth + 1);
    build_branch(2 * b + 2, middle, end, depth + 1);
}

void CornerIndex::enable(const Corner& corner) {
    const auto id = std::size_t(corner.id);
    if (leaf_of_[id] >= 0) {
        set_in_tree(corner.id, true);
    } else if (extra_at_[id] < 0) {
        enabled_[id] = 1;
        extra_at_[id] = int(extra_.size());
        extra_.push_back(corner);
        // With 100 corners in the tree the limit is 32 + 25 = 57, so the 58th waiting corner
        // triggers the rebuild.
        if (extra_.size() > 32 + corners_.size() / 4) rebuild();
    }
}

void CornerIndex::disable(int id) {
    if (leaf_of_[std::size_t(id)] >= 0) {
        set_in_tree(id, false);
        return;
    }
    const int at = extra_at_[std::size_t(id)];
    if (at < 0) return;
    enabled_[std::size_t(id)] = 0;
    extra_at_[std::size_t(id)] = -1;
    // The last entry fills the gap. When the removed corner is itself last this is skipped, or its
    // cleared place would be written back.
    if (std::size_t(at) + 1 != extra_.size()) {
        extra_[std::size_t(at)] = extra_.back();
        extra_at_[std::size_t(extra_[std::size_t(at)].id)] = at;
    }
    extra_.pop_back();
}

void CornerIndex::set_in_tree(int id, bool enabled) {
    auto& flag = enabled_[static_cast<std::size_t>(id)];
    if (bool(flag) == enabled) return;
    flag = enabled;
    const int delta = enabled ? 1 : -1;
    // Walks from the leaf to the root, for example 9, 4, 1, 0, then stops at -1.
    for (int b = leaf_of_[static_cast<std::size_t>(id)]; b >= 0; b = b ? (b - 1) / 2 : -1) {
        branches_[static_cast<std::size_t>(b)].enabled += delta;
    }
}

// The in-triangle test rounds its cross products; an edge's slack is far larger than that
// rounding, so no corner the test would count as inside is ever passed over.
CornerIndex::Edge CornerIndex::edge(double ax, double ay, double bx, double by, double longest) {
    const double ex = bx - ax, ey = by - ay;
    const double scale = 1e-12 * longest;
    return {ax, ay, ex, ey, scale * (std::abs(ax) + std::abs(ay) + 1.0), scale};
}

// Whether all four corners of the box lie beyond one edge of the triangle.
bool CornerIndex::beyond_an_edge(const Branch& br, const Edge (&edges)[3]) {
    for (const Edge& e : edges) {
        const double limit = -(e.slack + e.scale * br.reach);
        // For the edge (0, 0) to (10, 0) and a box with y from -3 to -1, the largest product is
        // -10, so the box is beyond it.
        const double low = e.ex * (br.min_y - e.ay), high = e.ex * (br.max_y - e.ay);
        const double left = e.ey * (br.min_x - e.ax), right = e.ey * (br.max_x - e.ax);
        // The largest cross product over the four corners.
        if (std::max(low, high) - std::min(left, right) < limit) return true;
    }
    return false;
}

}  // namespace map
