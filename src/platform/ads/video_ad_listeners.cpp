/*
 * Turns the video ad SDK's error kinds and completion states into fixed upper-case names. Each
 * overload is a switch without a default case, so a compiler that checks enum switches can point
 * out an enumerator added later but not handled here. A value outside the enum falls past the
 * switch to "UNKNOWN". The returned views refer to string literals, so they stay valid for the
 * whole run.
 */
#include "platform/ads/video_ad_listeners.h"

namespace platform {

std::string_view to_string(VideoInitError error) {
    switch (error) {
        case VideoInitError::InternalError:
            return "INTERNAL_ERROR";
        case VideoInitError::InvalidArgument:
            return "INVALID_ARGUMENT";
    }
    return "UNKNOWN";
}

std::string_view to_string(VideoLoadError error) {
    switch (error) {
        case VideoLoadError::NotInitialized:
            return "NOT_INITIALIZED";
        case VideoLoadError::NoFill:
            return "NO_FILL";
        case VideoLoadError::InternalError:
            return "INTERNAL_ERROR";
        case VideoLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
    }
    return "UNKNOWN";
}

std::string_view to_string(VideoShowError error) {
    switch (error) {
        case VideoShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case VideoShowError::NotReady:
            return "NOT_READY";
        case VideoShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case VideoShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case VideoShowError::InternalError:
            return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

std::string_view to_string(VideoCompletionState state) {
    switch (state) {
        case VideoCompletionState::Skipped:
            return "SKIPPED";
        case VideoCompletionState::Completed:
            return "COMPLETED";
        case VideoCompletionState::Unknown:
            return "UNKNOWN";
    }
    // Only a value outside the enum gets here, and it reads the same as the named Unknown state.
    return "UNKNOWN";
}

}  // namespace platform
