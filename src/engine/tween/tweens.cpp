/*
 * Creates tweens and advances them in the Tweens phase of the world's frame. The creating calls
 * wrap a getter and a setter in a track and end in add(), which stores the shared tween and
 * returns a handle that holds it weakly. Killing only marks a tween dead; advance() alone takes
 * dead ones out of the list, after its loop. Until then they remain in it, so the queries ask
 * alive() of each entry.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

Tweens::Tweens(World& world) : world_(world) {
    // The hook captures this, so the destructor has to remove it before the service goes away.
    hook_ = world_.add_phase_hook(FramePhase::Tweens, [this] { advance(); });
}

Tweens::~Tweens() {
    world_.remove_phase_hook(hook_);
}

// Stamps the tween with the current frame number, by which advance() leaves it alone for the rest
// of that frame.
TweenHandle Tweens::add(TweenTarget target, float duration, std::unique_ptr<TweenTrack> track) {
    auto tween = std::make_shared<Tween>(std::move(target), duration, std::move(track),
                                         world_.time().frame_count);
    tweens_.push_back(tween);
    return TweenHandle(tween);
}

void Tweens::advance() {
    const Time& time = world_.time();
    // Callbacks may add tweens (they wait for the next frame) or kill any of them.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // A copy of the pointer, not a reference: a callback that adds a tween may reallocate the
        // vector. The index and the size read anew on each turn stay valid for the same reason.
        auto tween = tweens_[i];
        if (!tween->alive() || tween->created_frame() == time.frame_count) continue;
        tween->advance(tween->unscaled ? time.unscaled_delta_time : time.delta_time);
    }
    // Done after the loop, so that no entry shifts under the index while callbacks run.
    std::erase_if(tweens_, [](const auto& t) { return !t->alive(); });
}

// The closures hold a bare Transform pointer. That works because the object is also the tween's
// target: Tween::advance and Tween::kill ask whether it is gone before they touch the track.
TweenHandle Tweens::move(SceneObject& object, Vec3 to, float duration) {
    Transform* t = &object.transform();
    return add(object, duration,
               std::make_unique<ValueTrack<Vec3>>([t] { return t->position(); },
                                                  [t](Vec3 v) { t->set_position(v); }, to));
}

TweenHandle Tweens::local_move(SceneObject& object, Vec3 to, float duration) {
    Transform* t = &object.transform();
    return add(object, duration,
               std::make_unique<ValueTrack<Vec3>>([t] { return t->local_position(); },
                                                  [t](Vec3 v) { t->set_local_position(v); }, to));
}

TweenHandle Tweens::local_move_y(SceneObject& object, float y, float duration) {
    Transform* t = &object.transform();
    auto set = [t](float v) {
        // Reads the position afresh on each write, so changes others make to x and z while the
        // tween runs are kept.
        Vec3 p = t->local_position();
        p.y = v;
        t->set_local_position(p);
    };
    return add(object, duration,
               std::make_unique<ValueTrack<float>>([t] { return t->local_position().y; }, set, y));
}

TweenHandle Tweens::scale(SceneObject& object, Vec3 to, float duration) {
    Transform* t = &object.transform();
    return add(object, duration,
               std::make_unique<ValueTrack<Vec3>>([t] { return t->local_scale(); },
                                                  [t](Vec3 v) { t->set_local_scale(v); }, to));
}

TweenHandle Tweens::rotate(SceneObject& object, Vec3 euler_degrees, float duration,
                           RotateMode mode) {
    return rotation(object, euler_degrees, duration, mode, false);
}

TweenHandle Tweens::local_rotate(SceneObject& object, Vec3 euler_degrees, float duration,
                                 RotateMode mode) {
    return rotation(object, euler_degrees, duration, mode, true);
}

TweenHandle Tweens::rotate(SceneObject& object, Quat to, float duration) {
    Transform* t = &object.transform();
    return add(object, duration,
               std::make_unique<SlerpTrack>([t] { return t->rotation(); },
                                            [t](Quat q) { t->set_rotation(q); }, to));
}

TweenHandle Tweens::rotation(SceneObject& object, Vec3 euler_degrees, float duration,
                             RotateMode mode, bool local) {
    Transform* t = &object.transform();
    // Choosing local or world here lets the three modes below share one getter and one setter.
    std::function<Quat()> get_q = [t, local] {
        return local ? t->local_rotation() : t->rotation();
    };
    std::function<void(Quat)> set_q = [t, local](Quat q) {
        local ? t->set_local_rotation(q) : t->set_rotation(q);
    };
    switch (mode) {
        // A quaternion keeps only the final orientation, so a tween from 0 to 270 degrees about
        // one axis turns 90 degrees the other way.
        case RotateMode::Fast:
            return add(object, duration,
                       std::make_unique<SlerpTrack>(get_q, set_q, quat_from_euler(euler_degrees)));
        // Interpolates the three angles as plain numbers, so 0 to 720 passes 360 at eased progress
        // 0.5. The start is whatever angles euler_from_quat gives for the current rotation.
        case RotateMode::FastBeyond360:
            return add(object, duration,
                       std::make_unique<ValueTrack<Vec3>>(
                           [get_q] { return euler_from_quat(get_q()); },
                           [set_q](Vec3 e) { set_q(quat_from_euler(e)); }, euler_degrees));
        // This track ignores the tween's relative option, as its angles are added to the start in
        // any case.
        case RotateMode::LocalAxisAdd:
            return add(object, duration,
                       std::make_unique<AxisAddTrack>(get_q, set_q, euler_degrees));
    }
    // Reached only by a value that is no enumerator; the empty handle ignores every call.
    return {};
}

// What the closures refer to must last as long as the tween does, unless the target watches it; an
// id target is never gone, so the tween goes on calling them.
TweenHandle Tweens::color(TweenTarget target, std::function<Vec4()> get,
                          std::function<void(Vec4)> set, Vec4 to, float duration) {
    return add(std::move(target), duration,
               std::make_unique<ValueTrack<Vec4>>(std::move(get), std::move(set), to));
}

TweenHandle Tweens::value(TweenTarget target, std::function<float()> get,
                          std::function<void(float)> set, float to, float duration) {
    return add(std::move(target), duration,
               std::make_unique<ValueTrack<float>>(std::move(get), std::move(set), to));
}

TweenHandle Tweens::vector(TweenTarget target, std::function<Vec3()> get,
                           std::function<void(Vec3)> set, Vec3 to, float duration) {
    return add(std::move(target), duration,
               std::make_unique<ValueTrack<Vec3>>(std::move(get), std::move(set), to));
}

int Tweens::kill(const TweenTarget& target, bool complete) {
    // A snapshot: completion callbacks may start new tweens on the same target, which live on.
    std::vector<std::shared_ptr<Tween>> matching;
    for (const auto& t : tweens_)
        if (t->alive() && t->target() == target) matching.push_back(t);
    int killed = 0;
    for (auto& t : matching) {
        // The completion callback of an earlier tween in the snapshot may have killed this one; it
        // is then not counted here.
        if (!t->alive()) continue;
        t->kill(complete);
        ++killed;
    }
    return killed;
}

void Tweens::kill_all(bool complete) {
    // A copy, because completion callbacks may add to tweens_ during the loop; tweens they add are
    // not killed. Entries already dead ignore the call.
    auto all = tweens_;
    for (auto& t : all) t->kill(complete);
}

bool Tweens::is_tweening(const TweenTarget& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->alive() && t->target() == target; });
}

std::size_t Tweens::size() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->alive(); });
}

}  // namespace engine
