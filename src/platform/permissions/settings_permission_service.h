// SettingsPermissionService: the desktop's runtime permissions. Nothing is granted when a run
// starts; each request puts its question on screen (`asking`) for `answer_delay` game seconds
// and is then answered from the run's settings: granted, unless the permission is in the denied
// set (`--deny location,camera`). A granted permission stays granted for the rest of the run.
// Answers are delivered after the frame, through the World's after-frame hook, so they never
// run inside a tick. Main thread only; must be destroyed before its World.
#pragma once

#include <deque>
#include <set>
#include <string>

#include "platform/permissions/permission_service.h"

namespace engine {
class World;
}

namespace platform {

class SettingsPermissionService : public PermissionService {
  public:
    static constexpr double kDefaultAnswerDelay = 0.8;  // long enough to read the question

    SettingsPermissionService(engine::World& world, std::set<std::string> denied,
                              double answer_delay = kDefaultAnswerDelay);
    ~SettingsPermissionService() override;
    SettingsPermissionService(const SettingsPermissionService&) = delete;
    SettingsPermissionService& operator=(const SettingsPermissionService&) = delete;

    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission, AnswerCallback answer) override;
    std::string asking() const override;

  private:
    struct Question {
        std::string permission;
        AnswerCallback answer;
        double due = 0;  // game time the answer comes
    };
    void deliver();  // after the frame

    engine::World& world_;
    std::set<std::string> denied_;
    double answer_delay_;
    std::set<std::string> granted_;
    std::deque<Question> questions_;  // one on screen at a time, in order asked
    int hook_ = 0;
};

// "location" and "camera" to the permission names; anything else is an error naming it.
struct DeniedPermissions {
    std::set<std::string> names;
    std::string error;  // "" when every word was known
};
DeniedPermissions parse_denied_permissions(const std::string& words);  // comma separated

}  // namespace platform
