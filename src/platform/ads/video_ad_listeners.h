// The video ad SDK's answers: error kinds, completion states and the three listener interfaces
// (initialization, placement loads, shows), each call naming the placement it is about. The SDK
// calls listeners on the main thread, between the game's ticks, and only while they are alive
// (it holds them weakly).
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class VideoInitError { InternalError, InvalidArgument };
enum class VideoLoadError { NotInitialized, NoFill, InternalError, InvalidArgument };
enum class VideoShowError {
    NotInitialized,
    NotReady,
    AlreadyShowing,
    VideoPlayerError,
    InternalError
};
enum class VideoCompletionState { Skipped, Completed, Unknown };

// Upper-case names for log lines: "INTERNAL_ERROR", "NO_FILL", "COMPLETED", ...
std::string_view to_string(VideoInitError error);
std::string_view to_string(VideoLoadError error);
std::string_view to_string(VideoShowError error);
std::string_view to_string(VideoCompletionState state);

class VideoInitListener {
  public:
    virtual ~VideoInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(VideoInitError error, const std::string& message) = 0;
};

class VideoLoadListener {
  public:
    virtual ~VideoLoadListener() = default;
    virtual void OnVideoAdLoaded(const std::string& placementId) = 0;
    virtual void OnVideoAdFailedToLoad(const std::string& placementId, VideoLoadError error,
                                       const std::string& message) = 0;
};

class VideoShowListener {
  public:
    virtual ~VideoShowListener() = default;
    virtual void OnVideoShowFailure(const std::string& placementId, VideoShowError error,
                                    const std::string& message) = 0;
    virtual void OnVideoShowStart(const std::string& placementId) = 0;
    virtual void OnVideoShowClick(const std::string& placementId) = 0;
    virtual void OnVideoShowComplete(const std::string& placementId,
                                     VideoCompletionState completionState) = 0;
};

}  // namespace platform
