/*
 * Copies a set of limits and fixed policy onto a libcurl easy handle before its transfer runs.
 */
#include "map/web_transfer_options.h"

#include <curl/curl.h>

namespace map {

void apply_web_transfer_options(void* handle, const WebTransferLimits& limits) {
    CURL* e = static_cast<CURL*>(handle);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.ca_file.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, limits.ca_file.c_str());
    // The option call is variadic, so each number must be cast to the exact type libcurl reads.
    // The total time includes connecting: by default, 15000 ms covers the 5000 ms connect phase.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connect_timeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(limits.total_timeout.count()));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.max_bytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "dinoroam/0.1");
}

}  // namespace map
