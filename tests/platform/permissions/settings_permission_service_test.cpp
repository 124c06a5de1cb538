/*
 * Checks a permission service that answers from a set of denied names after a delay, and the
 * parser that builds such a set from words. Requests queue up: the next question starts only once
 * the current one has been answered, and answers arrive through the callback while the world runs.
 */
#include "platform/permissions/settings_permission_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/world.h"

namespace platform {
namespace {

const std::string kLocation(kLocationPermission);
const std::string kCamera(kCameraPermission);

TEST(SettingsPermissionService, AsksOneQuestionAtATimeAndAnswersFromTheDeniedSet) {
    engine::World world;
    SettingsPermissionService permissions(world, {kCamera}, 0.5);
    std::vector<std::pair<std::string, PermissionAnswer>> answers;
    auto record = [&](const std::string& p, PermissionAnswer a) { answers.emplace_back(p, a); };
    // Not being in the denied set is not enough: the permission counts as authorized only after
    // its question was answered.
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kLocation));
    permissions.RequestUserPermission(kLocation, record);
    permissions.RequestUserPermission(kCamera, record);
    EXPECT_TRUE(answers.empty()) << "answered inside the request";
    EXPECT_EQ(permissions.asking(), kLocation);

    // Just past the 0.5 s delay, only the first answer may be in. If both delays ran from the
    // request, the camera would be answered by now as well.
    world.run_for(0.55);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(kLocation, PermissionAnswer::Granted));
    EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kLocation));
    EXPECT_EQ(permissions.asking(), kCamera);

    // The camera question began at about 0.5 s and is due at about 1.0 s; this run ends at 1.05 s.
    world.run_for(0.5);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::make_pair(kCamera, PermissionAnswer::Denied));
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kCamera));
    EXPECT_EQ(permissions.asking(), "");
}

TEST(SettingsPermissionService, DenyWordsNamePermissions) {
    EXPECT_EQ(parse_denied_permissions("location,camera").names,
              (std::set<std::string>{kLocation, kCamera}));
    EXPECT_EQ(parse_denied_permissions("camera").names, std::set<std::string>{kCamera});
    EXPECT_TRUE(parse_denied_permissions("camera").error.empty());
    // The error quotes the unknown word, so the user can see which part of the list was wrong.
    EXPECT_NE(parse_denied_permissions("location,microphone").error.find("'microphone'"),
              std::string::npos);
}

}  // namespace
}  // namespace platform
