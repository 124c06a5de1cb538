// The kept world values of a transform: after each kind of change they must equal what the
// parent chain gives when walked afresh, and the world version and the object's move stamp must
// move exactly when they do.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/world.h"

namespace {

using namespace engine;

// root -> mid -> leaf, mid -> sibling, and a second root `other` to move things under.
struct Tree {
    // Declared first so it exists when the references below are initialised from it. Parents come
    // before their children for the same reason.
    World world;
    SceneObject& root = world.create_object("root");
    SceneObject& mid = world.create_object("mid", &root);
    SceneObject& leaf = world.create_object("leaf", &mid);
    SceneObject& sibling = world.create_object("sibling", &mid);
    SceneObject& other = world.create_object("other");

    // Moves, turns and a scale are spread over the levels, so a matrix product taken in the wrong
    // order or with a level left out gives a visibly different result.
    Tree() {
        root.transform().set_local_position({10, 0, 0});
        root.transform().set_local_euler_angles({0, 30, 0});
        mid.transform().set_local_position({0, 2, 5});
        mid.transform().set_local_scale({2, 2, 2});
        leaf.transform().set_local_position({1, 0, 1});
        leaf.transform().set_local_euler_angles({10, 0, 0});
        sibling.transform().set_local_position({-1, 0, 0});
        other.transform().set_local_position({0, 0, -20});
        other.transform().set_local_euler_angles({0, 90, 0});
    }
};

// Each ancestor's matrix is multiplied on the left, so for the leaf the result is root * mid *
// leaf. It reads only local values and so can't be fooled by a stale kept one.
Mat4 walked_to_world(const SceneObject& o) {
    Mat4 m(1.0f);
    for (const SceneObject* p = &o; p; p = p->parent()) m = p->transform().local_matrix() * m;
    return m;
}

// Checks matrix, rotation and scale separately, because each is read through its own accessor and
// a right matrix doesn't prove the others right.
void expect_matches_chain(const SceneObject& o, const std::string& what) {
    const Mat4 expected = walked_to_world(o);
    const Mat4& kept = o.transform().local_to_world();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(kept[c][r], expected[c][r], 1e-4)
                << what << " " << o.name << "[" << c << "][" << r << "]";
    Quat rotation(1, 0, 0, 0);
    Vec3 scale(1);
    for (const SceneObject* p = &o; p; p = p->parent()) {
        rotation = p->transform().local_rotation() * rotation;
        // Scales are multiplied axis by axis with the rotations ignored, which is what the lossy
        // scale is expected to give.
        scale *= p->transform().local_scale();
    }
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 and
    // only its size counts.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), glm::normalize(rotation))), 1, 1e-5)
        << what << " " << o.name << " rotation";
    EXPECT_NEAR(glm::distance(o.transform().lossy_scale(), scale), 0, 1e-5)
        << what << " " << o.name << " scale";
}

// The flag says whether the change should alter the leaf's world values, and so whether its
// version and move stamp have to differ afterwards.
struct Case {
    std::string name;
    std::function<void(Tree&)> change;
    bool leaf_changes;
};

TEST(TransformCache, WorldValuesFollowEveryChangeAboveAndNothingElse) {
    const Case cases[] = {
        {"parent moved",
         [](Tree& t) {
             // The leaf's local values stay untouched, so its kept world values can only be right
             // if the change reached it from above.
             t.mid.transform().set_local_position({3, 3, 3});
         },
         true},
        {"grandparent turned",
         [](Tree& t) {
             // The change starts two levels up, so telling direct children alone would leave the
             // leaf stale.
             t.root.transform().rotate({0, 45, 0});
         },
         true},
        {"parent scaled",
         [](Tree& t) {
             t.mid.transform().set_local_scale({1, 3, 0.5f});
         },
         true},
        {"own world position set",
         [](Tree& t) {
             t.leaf.transform().set_position({7, 7, 7});
         },
         true},
        {"reparented, world position kept", [](Tree& t) { t.leaf.set_parent(&t.other); }, true},
        {"reparented, local values kept", [](Tree& t) { t.leaf.set_parent(&t.other, false); },
         true},
        {"parent reparented", [](Tree& t) { t.mid.set_parent(&t.other, false); }, true},
        {"parent moved to the top", [](Tree& t) { t.mid.set_parent(nullptr, false); }, true},
        {"sibling destroyed, then parent moved",
         [](Tree& t) {
             // Removing a sibling changes the set of mid's children. The move afterwards checks
             // that the leaf is still reached.
             t.world.destroy_immediate(t.sibling);
             t.mid.transform().translate({0, 1, 0});
         },
         true},
        {"sibling destroyed, a new object takes its place and moves",
         [](Tree& t) {
             // The new object may take over storage the sibling has left. Its move must not count
             // as a change to the leaf through some leftover link.
             t.world.destroy_immediate(t.sibling);
             t.world.create_object("newcomer").transform().translate({4, 0, 0});
         },
         false},
        {"sibling moved",
         [](Tree& t) {
             // The sibling shares the leaf's parent but isn't above it, so marking the whole
             // family as changed would fail this case.
             t.sibling.transform().translate({5, 0, 0});
         },
         false},
        {"other root turned",
         [](Tree& t) {
             t.other.transform().rotate({0, 10, 0});
         },
         false},
        {"read again, nothing changed", [](Tree&) {}, false},
    };
    for (const Case& c : cases) {
        Tree t;
        // Version, stamp and position are all read before the change, giving the comparisons below
        // a settled starting point.
        const std::uint64_t before = t.leaf.transform().world_version();
        const std::uint64_t stamp_before = t.world.move_stamp(t.leaf.move_slot());
        const Vec3 position_before = t.leaf.transform().position();
        c.change(t);
        expect_matches_chain(t.leaf, c.name);
        // The leaf's parent is checked too, since several cases change it directly and a right
        // leaf could hide a stale value there.
        expect_matches_chain(t.mid, c.name);
        // Compares two truth values, so the check works both ways: a change that leaves the
        // version alone fails, and so does a new version without a change.
        EXPECT_EQ(t.leaf.transform().world_version() != before, c.leaf_changes) << c.name;
        EXPECT_EQ(t.world.move_stamp(t.leaf.move_slot()) != stamp_before, c.leaf_changes) << c.name;
        if (!c.leaf_changes) {
            // Exact equality is meant here: with nothing changed above the leaf, even a rounding
            // difference would show up.
            EXPECT_EQ(t.leaf.transform().position(), position_before) << c.name;
        }
    }
}

}  // namespace
