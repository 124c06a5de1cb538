/*
 * Answers permission requests from a fixed denied set after a delay in game time. Requests wait in
 * questions_, whose front is the one on screen; the after-frame hook pops those that are due,
 * records grants and calls back. A small parser turns a comma-separated list into such a denied
 * set.
 */
#include "platform/permissions/settings_permission_service.h"

#include <sstream>

#include "engine/world.h"

namespace platform {

SettingsPermissionService::SettingsPermissionService(engine::World& world,
                                                     std::set<std::string> denied,
                                                     double answer_delay)
    : world_(world), denied_(std::move(denied)), answer_delay_(answer_delay) {
    hook_ = world_.add_phase_hook(engine::FramePhase::AfterFrame, [this] { deliver(); });
}

SettingsPermissionService::~SettingsPermissionService() {
    // The hook captures this, so it must not outlive the service; questions still queued are
    // dropped unanswered.
    world_.remove_phase_hook(hook_);
}

bool SettingsPermissionService::HasUserAuthorizedPermission(const std::string& permission) const {
    return granted_.count(permission) > 0;
}

void SettingsPermissionService::RequestUserPermission(const std::string& permission,
                                                      AnswerCallback answer) {
    // A question queued behind another goes on screen when the one before is answered.
    const double start = questions_.empty() ? world_.time().time : questions_.back().due;
    // With a delay of 0.8, requests at 10.0 and 10.1 fall due at 10.8 and 11.6, so due times never
    // decrease along the queue and deliver need only look at the front.
    questions_.push_back({permission, std::move(answer), start + answer_delay_});
}

std::string SettingsPermissionService::asking() const {
    return questions_.empty() ? std::string() : questions_.front().permission;
}

void SettingsPermissionService::deliver() {
    while (!questions_.empty() && questions_.front().due <= world_.time().time) {
        // Moved out and popped before the callback runs, so the callback may queue another request
        // or read asking() without meeting the question being answered.
        Question question = std::move(questions_.front());
        questions_.pop_front();
        const bool denied = denied_.count(question.permission) > 0;
        if (!denied) granted_.insert(question.permission);
        if (question.answer)
            question.answer(question.permission,
                            denied ? PermissionAnswer::Denied : PermissionAnswer::Granted);
    }
}

DeniedPermissions parse_denied_permissions(const std::string& words) {
    DeniedPermissions out;
    std::istringstream in(words);
    std::string word;
    while (std::getline(in, word, ',')) {
        // Words match exactly, without trimming: "location, camera" fails on " camera". Only the
        // first unknown word is reported, and known words are collected even then.
        if (word == "location")
            out.names.insert(std::string(kLocationPermission));
        else if (word == "camera")
            out.names.insert(std::string(kCameraPermission));
        else if (out.error.empty())
            out.error =
                "--deny wants location, camera or both (location,camera), got '" + word + "'";
    }
    return out;
}

}  // namespace platform
