// Web requests against a real server on 127.0.0.1 that the test starts and stops itself.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/world.h"
#include "platform/images/image_codec.h"
#include "platform/web/curl_web_requests.h"
#include "support/file_server.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Runs CurlWebRequests against a local FileServer whose folder holds a text file and a two-pixel
// PNG. Each test queues requests with callbacks, then steps the world, since the callbacks are
// expected to run inside a frame and not in the request call or the network wait. Every service is
// a local of its test, so it is gone before the fixture's world, server and folder are.
struct WebFixture : ::testing::Test {
    WebFixture() {
        std::ofstream(folder / "hello.txt") << "hello";
        engine::Picture picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
        std::ofstream(folder / "icon.png", std::ios::binary) << encode_png(picture).value();
    }
    // Steps frames until every request is answered; the network is waited for, never slept on.
    void settle(CurlWebRequests& web) {
        // Gives up after 100 rounds even with requests still in flight, so callers must check that
        // their answer came before reading it.
        for (int round = 0; round < 100 && web.in_flight() > 0; ++round) {
            web.wait_for_answer(20s);
            world.step(1.0f / 60);
        }
    }
    // Declared before the server, which takes its path while being built; destruction runs in
    // reverse, so the server ends before the folder is removed.
    test_support::TempFolder folder;
    test_support::FileServer server{folder.path()};
    engine::World world;
};

TEST_F(WebFixture, TextArrivesOnTheMainThreadInALaterFrame) {
    ASSERT_TRUE(server.running());
    CurlWebRequests web(world);
    std::optional<WebResponse> got;
    web.get_text(server.base() + "hello.txt", [&](WebResponse r) { got = std::move(r); });
    EXPECT_FALSE(got) << "answered inside the call";
    web.wait_for_answer(20s);
    EXPECT_FALSE(got) << "answered outside a frame";
    settle(web);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "hello");
}

TEST_F(WebFixture, FailuresSayWhy) {
    ASSERT_TRUE(server.running());
    WebRequestOptions options;
    options.total_timeout = 700ms;
    // 1 << 20 is 1048576, the number the "big" case looks for in its error text.
    options.max_bytes = 1 << 20;
    CurlWebRequests web(world, options);
    struct Case {
        std::string url;
        std::string error_part;
    };
    const std::vector<Case> cases = {
        {server.base() + "missing.txt", "HTTP status 404"},
        {server.base("hang") + "x", "timed out"},
        {server.base("big") + "x", "larger than 1048576 bytes"},
        {"ftp://127.0.0.1/x", "not an http:// or https:// address"},
        {"https://127.0.0.1:1/", "connect"},  // nothing listens on port 1
    };
    // Sized before the first request, because each callback writes to its own slot by index;
    // answers may then come in any order.
    std::vector<std::optional<WebResponse>> got(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        web.get_text(cases[i].url, [&got, i](WebResponse r) { got[i] = std::move(r); });
    settle(web);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(got[i]) << cases[i].url;
        EXPECT_FALSE(got[i]->ok) << cases[i].url;
        EXPECT_TRUE(got[i]->body.empty()) << cases[i].url;
        EXPECT_NE(got[i]->error.find(cases[i].error_part), std::string::npos)
            << cases[i].url << ": " << got[i]->error;
    }
}

TEST_F(WebFixture, ImagesAreDecodedAndNonPicturesRefused) {
    ASSERT_TRUE(server.running());
    CurlWebRequests web(world);
    std::optional<WebImageResponse> icon, text;
    web.get_image(server.base() + "icon.png", [&](WebImageResponse r) { icon = std::move(r); });
    web.get_image(server.base() + "hello.txt", [&](WebImageResponse r) { text = std::move(r); });
    settle(web);
    ASSERT_TRUE(icon && text);
    ASSERT_TRUE(icon->ok) << icon->error;
    EXPECT_EQ(icon->picture.width, 2);
    // Four bytes a pixel: pixel 1 starts at byte 4 and its blue is 2 further on, at index 6.
    EXPECT_EQ(icon->picture.rgba[4 + 2], 255);  // the second pixel is blue
    EXPECT_FALSE(text->ok);
    EXPECT_NE(text->error.find("no picture"), std::string::npos) << text->error;
}

TEST_F(WebFixture, DestroyingTheServiceDropsAnswersStillDue) {
    ASSERT_TRUE(server.running());
    bool called = false;
    {
        // The inner scope destroys the service while its request is unanswered; `called` lives
        // outside it, so a late callback would still have a valid flag to set.
        CurlWebRequests web(world);
        web.get_text(server.base("hang") + "x", [&](WebResponse) { called = true; });
    }
    // An answer left queued in the world would run in this frame.
    world.step(1.0f / 60);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform
