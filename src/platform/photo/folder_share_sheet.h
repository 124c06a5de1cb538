// FolderShareSheet: sharing on the desktop. Each share writes the picture as "share-N.png" and
// the subject and text as "share-N.txt" (N the first number not yet used) into the share
// folder, then hands the picture's path to the system's opener. Files are written through a
// temporary name, so a failed write leaves no half file. Main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/photo/photo_encoder.h"
#include "platform/photo/share_sheet.h"
#include "platform/photo/write_whole_file.h"

namespace platform {

class FolderShareSheet final : public ShareSheet {
  public:
    // Opens an address or path with the system (xdg-open on the desktop, a recorder in tests).
    using Opener = std::function<engine::Status(const std::string& address)>;

    FolderShareSheet(std::filesystem::path folder, std::shared_ptr<const PhotoEncoder> encoder,
                     Opener open);

    engine::Status share(const ShareRequest& request) override;

  private:
    std::filesystem::path folder_;
    std::shared_ptr<const PhotoEncoder> encoder_;
    Opener open_;
};

}  // namespace platform
