#include "system_wiring.h"

#include <chrono>
#include <memory>

#include "engine/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_context.h"
#include "engine/world.h"
#include "game/shell/settings.h"
#include "platform/open/system_opener.h"
#include "platform/permissions/settings_permission_service.h"
#include "platform/system_devices.h"
#include "platform/web/curl_web_requests.h"

namespace {

constexpr double kDefaultSceneWait = 30;

// "wait-scene NAME [SECONDS]": runs frames until NAME is the active scene (the start-up scenes
// take a few seconds of questions and loading), at most SECONDS of game time; past that the
// run fails.
engine::Result<engine::ScriptAction> parse_wait_scene(const engine::ScriptArgs& args) {
    if (auto count = args.expect_count(1, 2); !count) return engine::make_error(count.error());
    double limit = kDefaultSceneWait;
    if (args.size() == 2) {
        auto given = args.number(1, "SECONDS");
        if (!given) return engine::make_error(given.error());
        limit = *given;
    }
    return engine::ScriptAction([name = args.text(0), limit](engine::ScriptContext& ctx) {
        auto& scenes = ctx.world().service<engine::SceneManager>();
        const std::int64_t frames = engine::ScriptContext::frames_for(limit);
        for (std::int64_t i = 0; i < frames && scenes.active_scene() != name; ++i)
            if (!ctx.run_frames(1)) return;
        if (scenes.active_scene() != name)
            ctx.fail("the scene " + name + " did not come within " + std::to_string(limit) + " s");
    });
}

// "wait-downloads": runs frames until no web request is under way for a few frames (the
// promotion pages download one file after another), blocking on the network while one is out
// rather than running frames blindly; at most a minute of waiting for any one answer.
engine::Result<engine::ScriptAction> parse_wait_downloads(
    const engine::ScriptArgs& args, std::shared_ptr<platform::CurlWebRequests> web) {
    if (auto count = args.expect_count(0, 0); !count) return engine::make_error(count.error());
    return engine::ScriptAction([web](engine::ScriptContext& ctx) {
        constexpr int kQuietFrames = 10;
        for (int quiet = 0; quiet < kQuietFrames;) {
            if (web->in_flight() > 0) {
                quiet = 0;
                web->wait_for_answer(std::chrono::minutes(1));
            } else {
                ++quiet;
            }
            if (!ctx.run_frames(1)) return;
        }
    });
}

}  // namespace

void install_system_devices(engine::World& world, const game::Settings& settings, bool window) {
    auto& devices = world.service<platform::SystemDevices>();
    // The settings were checked when read, so every word names a permission.
    auto denied = platform::parse_denied_permissions(settings.denied_permissions);
    devices.permissions =
        std::make_shared<platform::SettingsPermissionService>(world, std::move(denied.names));
    auto web = std::make_shared<platform::CurlWebRequests>(world);
    devices.web = web;
    if (window)
        devices.opener = std::make_shared<platform::XdgOpener>();
    else
        devices.opener = std::make_shared<platform::RecordingOpener>();
    world.service<engine::ScriptCommands>().add("wait-scene", "wait-scene NAME [SECONDS]",
                                                parse_wait_scene);
    world.service<engine::ScriptCommands>().add(
        "wait-downloads", "wait-downloads",
        [web](const engine::ScriptArgs& args) { return parse_wait_downloads(args, web); });
}
