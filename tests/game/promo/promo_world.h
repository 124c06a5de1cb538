// PromoWorld: a World for the promotion tests: the store world of the state tests, a data folder
// for the caches, a web server on 127.0.0.1 serving a folder the test fills, the platform's real
// web requests (short time-out, 1 MiB cap) and a recording opener. `restart_at` starts a new run
// on the same store and data folder, as the next start of the app would.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/promo/promo_config.h"
#include "game/state/state_world.h"
#include "platform/images/image_codec.h"
#include "platform/open/system_opener.h"
#include "platform/system_devices.h"
#include "platform/web/curl_web_requests.h"
#include "support/file_server.h"
#include "support/temp_folder.h"

namespace promo_test {

struct App {
    std::string name, pkg, icon;
};

// Three apps whose pictures are plain names.
inline const std::vector<App> kThreeApps = {
    {"Raptor Run", "com.maker.raptor", "raptor"},
    {"Ptero Skies", "com.maker.ptero", "ptero"},
    {"Trike Farm", "com.maker.trike", "trike"},
};

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PromoWorld : public state_test::StateWorld {
  protected:
    PromoWorld() { install(); }
    // The web requests go with their World, never after it.
    ~PromoWorld() override {
        web_.reset();
        world_.reset();
    }

    // The next start of the app at local time `local`.
    void restart_at(const engine::DateTime& local) {
        web_.reset();
        world_.reset();
        world_ = std::make_unique<engine::World>();
        world().set_preferences(prefs_);
        engine::Log::clear_recent();
        set_local_time(local);
        install();
    }

    // Publishes a descriptor as `file` on the server, with a picture for every plain icon name.
    std::string publish(const std::string& file, int version, const std::vector<App>& apps,
                        std::uint8_t shade = 200) {
        nlohmann::json games = nlohmann::json::array();
        for (const App& app : apps) {
            games.push_back({{"name", app.name}, {"pkg", app.pkg}, {"icon", app.icon}});
            if (!app.icon.empty() && app.icon.find('/') == std::string::npos &&
                app.icon.find("..") == std::string::npos)
                serve(app.icon, picture(shade));
        }
        const std::string text =
            nlohmann::json{{"Version", version}, {"games", games}, {"Extra", true}}.dump();
        serve(file, text);
        return text;
    }
    void serve(const std::string& name, const std::string& bytes) {
        std::ofstream(served / name, std::ios::binary) << bytes;
    }
    static std::string picture(std::uint8_t shade) {
        engine::Picture p{4, 4, std::vector<std::uint8_t>(64, shade)};
        return platform::encode_png(p).value();
    }

    // Steps frames until no download is under way for a few frames; the network is waited
    // for, never slept on.
    void settle() {
        int quiet = 0;
        for (int frame = 0; frame < 5000 && quiet < 10; ++frame) {
            world().step(1.0f / 60);
            if (web_->in_flight() > 0) {
                quiet = 0;
                web_->wait_for_answer(std::chrono::seconds(20));
            } else {
                ++quiet;
            }
        }
    }

    game::PromoConfig& config() { return world().service<game::PromoConfig>(); }
    const std::vector<std::string>& opened() const { return opener_->opened(); }

    test_support::TempFolder data;
    test_support::TempFolder served;
    test_support::FileServer server{served.path()};

  private:
    void install() {
        auto& config = world().service<game::PromoConfig>();
        config.data_folder = data.path();
        config.image_base_url = server.base();
        platform::WebRequestOptions options;
        options.total_timeout = std::chrono::milliseconds(700);
        options.max_bytes = 1 << 20;
        web_ = std::make_shared<platform::CurlWebRequests>(world(), options);
        opener_ = std::make_shared<platform::RecordingOpener>();
        auto& devices = world().service<platform::SystemDevices>();
        devices.web = web_;
        devices.opener = opener_;
    }

    std::shared_ptr<platform::CurlWebRequests> web_;
    std::shared_ptr<platform::RecordingOpener> opener_;
};

}  // namespace promo_test
