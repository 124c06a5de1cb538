// CornerIndex: corners of one ring switched on, searched for one inside a triangle. The ear
// clipping of large rings keeps its reflex corners (the only ones that can block an ear) here,
// so an ear test looks at the few corners near the ear instead of the whole ring. The corners
// given at the start sit in a k-d tree (switching one off or on again is a walk up the tree);
// corners switched on later wait in a short list until there are enough of them to rebuild
// the tree. Corners never move. Pure; the triangulating thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace map {

class CornerIndex {
  public:
    struct Corner {
        double x;
        double y;
        int id;  // the caller's name for the corner, below `id_count`
    };

    // Every corner given starts switched on.
    void build(std::vector<Corner> corners, std::size_t id_count);
    void enable(const Corner& corner);
    void disable(int id);
    std::size_t visits() const { return visits_; }  // branches and corners find looked at

    // The first enabled corner inside or on triangle a, b, c (counter-clockwise) for which
    // `accept(id)` holds, or -1. Whole branches of the tree are passed over when they are off,
    // outside the triangle's box or wholly beyond one of its edges.
    template <class Accept>
    int find(double ax, double ay, double bx, double by, double cx, double cy,
             Accept&& accept) const;

  private:
    struct Branch {
        double min_x, min_y, max_x, max_y;
        int begin, end;  // its corners in corners_
        int enabled;     // how many of them are switched on
        bool leaf;
        double reach;  // the largest |x| + |y| in the box
    };
    static constexpr int kLeafSize = 8;

    void build_branch(std::size_t b, int begin, int end, int depth);
    void set_in_tree(int id, bool enabled);
    void rebuild();
    // One edge of the searched triangle: a point p is beyond it when
    // ex * (py - ay) - ey * (px - ax) < -(slack + scale * reach of p's box).
    struct Edge {
        double ax, ay, ex, ey, slack, scale;
    };
    static Edge edge(double ax, double ay, double bx, double by, double longest);
    static bool beyond_an_edge(const Branch& br, const Edge (&edges)[3]);

    std::vector<Corner> corners_;
    std::vector<Branch> branches_;  // branch b has children 2b + 1 and 2b + 2
    std::vector<int> leaf_of_;      // by id: the branch holding it, or -1
    std::vector<std::uint8_t> enabled_;
    std::vector<Corner> extra_;  // switched on, not in the tree
    std::vector<int> extra_at_;  // by id: its place in extra_, or -1
    mutable std::vector<int> stack_;
    mutable std::size_t visits_ = 0;
};

template <class Accept>
int CornerIndex::find(double ax, double ay, double bx, double by, double cx, double cy,
                      Accept&& accept) const {
    // The slack of every edge grows with the longest: a point is only passed over when the
    // rounding of all three cross products of the in-triangle test cannot bring it inside.
    const double longest =
        std::max({std::abs(bx - ax) + std::abs(by - ay), std::abs(cx - bx) + std::abs(cy - by),
                  std::abs(ax - cx) + std::abs(ay - cy)});
    const Edge edges[3] = {edge(ax, ay, bx, by, longest), edge(bx, by, cx, cy, longest),
                           edge(cx, cy, ax, ay, longest)};
    const double min_x = std::min(ax, std::min(bx, cx)), max_x = std::max(ax, std::max(bx, cx));
    const double min_y = std::min(ay, std::min(by, cy)), max_y = std::max(ay, std::max(by, cy));
    stack_.clear();
    if (!branches_.empty()) stack_.push_back(0);
    while (!stack_.empty()) {
        const auto b = static_cast<std::size_t>(stack_.back());
        stack_.pop_back();
        ++visits_;
        const Branch& br = branches_[b];
        if (br.enabled == 0 || br.max_x < min_x || br.min_x > max_x || br.max_y < min_y ||
            br.min_y > max_y || beyond_an_edge(br, edges)) {
            continue;
        }
        if (!br.leaf) {
            stack_.push_back(static_cast<int>(2 * b + 2));
            stack_.push_back(static_cast<int>(2 * b + 1));
            continue;
        }
        visits_ += std::size_t(br.end - br.begin);
        for (int i = br.begin; i < br.end; ++i) {
            const Corner& c = corners_[static_cast<std::size_t>(i)];
            if (enabled_[static_cast<std::size_t>(c.id)] && c.x >= min_x && c.x <= max_x &&
                c.y >= min_y && c.y <= max_y && accept(c.id)) {
                return c.id;
            }
        }
    }
    for (const Corner& c : extra_) {
        ++visits_;
        if (c.x >= min_x && c.x <= max_x && c.y >= min_y && c.y <= max_y && accept(c.id)) {
            return c.id;
        }
    }
    return -1;
}

}  // namespace map
