/*
 * Ties each source it is given to a frame phase and undoes that on destruction. A hook id of 0
 * marks a source that was null, so the destructor passes over it. The hooks hold raw pointers to
 * the sources.
 */
#include "platform/location/location_pump.h"

#include "engine/world.h"

namespace platform {

LocationPump::LocationPump(engine::World& world, LocationService* polled,
                           NativeLocationUpdates* native)
    : world_(world) {
    if (polled != nullptr) {
        poll_hook_ = world_.add_phase_hook(engine::FramePhase::Input, [polled] { polled->poll(); });
    }
    if (native != nullptr) {
        dispatch_hook_ =
            world_.add_phase_hook(engine::FramePhase::AfterFrame, [native] { native->dispatch(); });
    }
}

LocationPump::~LocationPump() {
    if (poll_hook_ != 0) world_.remove_phase_hook(poll_hook_);
    if (dispatch_hook_ != 0) world_.remove_phase_hook(dispatch_hook_);
}

}  // namespace platform
