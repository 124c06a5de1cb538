/*
 * Maps a service status to a fixed name, with "Stopped" for a value outside the enum, such as one
 * cast from an integer.
 */
#include "platform/location/location_service.h"

namespace platform {

std::string_view to_string(LocationServiceStatus status) {
    switch (status) {
        case LocationServiceStatus::Stopped:
            return "Stopped";
        case LocationServiceStatus::Initializing:
            return "Initializing";
        case LocationServiceStatus::Running:
            return "Running";
        case LocationServiceStatus::Failed:
            return "Failed";
    }
    return "Stopped";
}

}  // namespace platform
