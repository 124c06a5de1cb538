/*
 * Looks up the World's SystemDevices on each call and forwards to its opener or permission
 * service. Both the service and its member may be absent: opening then fails with a warning, while
 * a permission counts as granted.
 */
#include "platform/system_devices.h"

#include "engine/log.h"
#include "engine/world.h"

namespace platform {

bool open_address(engine::World& world, const std::string& address) {
    auto* devices = world.find_service<SystemDevices>();
    if (!devices || !devices->opener) {
        engine::Log::warning("Opener: this run has no way to open " + address);
        return false;
    }
    if (auto opened = devices->opener->open(address); !opened) {
        engine::Log::warning("Opener: " + address + " could not be opened: " + opened.error());
        return false;
    }
    return true;
}

bool has_permission(engine::World& world, std::string_view permission) {
    auto* devices = world.find_service<SystemDevices>();
    if (!devices || !devices->permissions) return true;
    return devices->permissions->HasUserAuthorizedPermission(std::string(permission));
}

}  // namespace platform
