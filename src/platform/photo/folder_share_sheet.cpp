/*
 * Stores a shared picture and its text as a numbered pair of files, then passes the picture's path
 * to the opener. The picture is encoded before any file is written, so an encoding failure leaves
 * only the folder behind.
 */
#include "platform/photo/folder_share_sheet.h"

#include "engine/log.h"

namespace platform {

FolderShareSheet::FolderShareSheet(std::filesystem::path folder,
                                   std::shared_ptr<const PhotoEncoder> encoder, Opener open)
    : folder_(std::move(folder)), encoder_(std::move(encoder)), open_(std::move(open)) {}

engine::Status FolderShareSheet::share(const ShareRequest& request) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return engine::make_error("cannot make the share folder " + folder_.string());
    auto png = encoder_->encode(request.image, PhotoFormat::Png);
    if (!png) return engine::make_error("cannot encode the shared picture: " + png.error());

    // Only the .png marks a number as taken. The text is therefore written first: if the picture
    // then fails, the next share picks the same number and replaces the stray text.
    int n = 1;
    while (std::filesystem::exists(folder_ / ("share-" + std::to_string(n) + ".png"))) ++n;
    auto base = folder_ / ("share-" + std::to_string(n));
    auto picture = base;
    picture += ".png";
    auto text_file = base;
    text_file += ".txt";
    std::string text = request.subject + "\n" + request.text + "\n";
    if (auto written = write_whole_file(text_file, {text.begin(), text.end()}); !written)
        return written;
    if (auto written = write_whole_file(picture, png.value()); !written) return written;
    engine::Log::info("Shared " + picture.string() + " (" + request.chooser_title + ")");
    // An empty opener is allowed: the files are the whole result and the share succeeds.
    if (!open_) return {};
    return open_(picture.string());
}

}  // namespace platform
