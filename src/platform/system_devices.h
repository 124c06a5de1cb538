// SystemDevices: the run's system services that the start-up scenes and the promotion pages
// use: runtime permissions, the address opener, web requests. Installed by the app before the
// first scene loads (the desktop: settings-answered permissions, xdg-open, libcurl); tests fill
// it themselves. A World service; any member may be null, and the game then runs without it
// (a missing permission service counts as every permission granted). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/open/system_opener.h"
#include "platform/permissions/permission_service.h"
#include "platform/web/web_requests.h"

namespace engine {
class World;
}

namespace platform {

struct SystemDevices {
    explicit SystemDevices(engine::World&) {}

    std::shared_ptr<PermissionService> permissions;
    std::shared_ptr<SystemOpener> opener;
    std::shared_ptr<WebRequests> web;
};

// Opens `address` with the World's opener; a missing opener or a refusal is logged as a
// warning and answered false.
bool open_address(engine::World& world, const std::string& address);

// Whether the player has granted `permission` (e.g. kCameraPermission); a run without a
// permission service asks nobody and answers yes.
bool has_permission(engine::World& world, std::string_view permission);

}  // namespace platform
