// PermissionService: the device's runtime permissions. Whether one is granted already, and an
// asynchronous request that asks the player and calls back with the permission's name and the
// answer. The answer runs on the main thread, between frames, never inside the request call, so
// a caller may set flags in it and act on them in its next tick. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kLocationPermission = "android.permission.ACCESS_FINE_LOCATION";
inline constexpr std::string_view kCameraPermission = "android.permission.CAMERA";

// Only Granted counts as granted; ShouldAsk means the player may still be asked again later.
enum class PermissionAnswer { Denied, Granted, ShouldAsk };

const char* permission_answer_name(PermissionAnswer answer);  // "denied", "granted", "should-ask"

class PermissionService {
  public:
    using AnswerCallback =
        std::function<void(const std::string& permission, PermissionAnswer answer)>;

    virtual ~PermissionService() = default;

    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    // Asks once; `answer` is called exactly once, later, unless the service is destroyed first.
    virtual void RequestUserPermission(const std::string& permission, AnswerCallback answer) = 0;
    // The permission whose question is on screen now, "" when none: what the splash draws as
    // the system's prompt.
    virtual std::string asking() const = 0;
};

}  // namespace platform
