/*
 * Maps each permission answer to a fixed word; a value outside the enum gives an empty string,
 * never null.
 */
#include "platform/permissions/permission_service.h"

namespace platform {

const char* permission_answer_name(PermissionAnswer answer) {
    switch (answer) {
        case PermissionAnswer::Denied:
            return "denied";
        case PermissionAnswer::Granted:
            return "granted";
        case PermissionAnswer::ShouldAsk:
            return "should-ask";
    }
    return "";
}

}  // namespace platform
