// The descriptor of the maker's other apps, as the cross-promotion server publishes it and the
// more-apps page and the promotion window cache it: one JSON object with "Version" (an integer;
// only a strictly greater one replaces a cached copy) and "games", the apps in display order,
// each with "name" (the title), "pkg" (the store package id) and "icon" (the picture's file
// name on the image server, which also names the cached file). Other keys are ignored.
// Pure data and functions, any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr std::string_view KEY_VERSION = "Version";
inline constexpr std::string_view KEY_APPLIST = "games";
inline constexpr std::string_view KEY_IOS = "-iOS";
inline constexpr std::string_view KEY_ANDROID = "-Android";
inline constexpr std::string_view kStoreLinkPrefix = "market://details?id=";

struct AppItem {
    std::string AppTitle;  // "name"
    std::string Id;        // "pkg"
    std::string IconUrl;   // "icon"

    void Print(std::string_view prefix) const;  // "Title: T, icon url: U, id: I"
};

struct MoreAppsDescriptor {
    int Version = 0;
    int AppsCount = 0;  // the apps read: the length of "games", at most kMaxDescriptorApps
    std::vector<AppItem> Items;

    void Print(std::string_view prefix) const;  // "Version: V, AppsCount: N"
};
using CrossPromoDescriptor = MoreAppsDescriptor;

// A descriptor larger than this is refused: the caches keep only what they can read back.
inline constexpr std::size_t kMaxDescriptorBytes = 1u << 20;
// Apps read from one descriptor; the ones after them are left out, with a warning.
inline constexpr int kMaxDescriptorApps = 100;

// Reads a descriptor; any failure (a text over kMaxDescriptorBytes, a "Version" that is no whole
// number an int holds, a missing or mistyped key) logs a warning "<prefix>Json parse error"
// followed by the failure's message and gives nothing.
std::optional<MoreAppsDescriptor> parse_descriptor(std::string_view json, std::string_view prefix);

// Whether an "icon" value may name a file in the data folder: not empty, not "." or "..", no
// slash, backslash, NUL or other control character, and at most `max_length` bytes (leaving room
// for the extension the caller adds within the file system's 255).
bool is_plain_file_name(std::string_view name, std::size_t max_length = 240);

// "market://details?id=" followed by the package id as it is.
std::string store_link(std::string_view package_id);

}  // namespace game
