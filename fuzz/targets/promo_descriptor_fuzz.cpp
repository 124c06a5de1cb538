// The promotion descriptor ("adsMore.json", "adsFull.json" as the server sends them) through
// the descriptor reader and the picture-name check.
//
// Promises checked beyond "no crash or escaping exception": a descriptor that reads holds no
// more apps than the cap and counts exactly the apps it holds; a text over the size cap never
// reads; every "icon" the name check lets through names a file directly inside the folder it is
// joined to, whatever the name.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz_check.h"
#include "game/promo/app_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = mute_log();
    (void)muted;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto desc = game::parse_descriptor(text, "Fuzz: ");
    if (!desc) return 0;
    FUZZ_CHECK(size <= game::kMaxDescriptorBytes, "an oversized text is refused");
    FUZZ_CHECK(desc->AppsCount == int(desc->Items.size()), "the count is the apps held");
    FUZZ_CHECK(desc->AppsCount <= game::kMaxDescriptorApps, "at most the capped number of apps");
    const std::filesystem::path folder = "/data/promo_pictures";
    for (const game::AppItem& app : desc->Items) {
        if (!game::is_plain_file_name(app.IconUrl)) continue;
        const std::filesystem::path file = (folder / app.IconUrl).lexically_normal();
        FUZZ_CHECK(file.parent_path() == folder, "a plain name stays in its folder");
        FUZZ_CHECK(file.filename() == app.IconUrl, "a plain name is the file's whole name");
    }
    return 0;
}
