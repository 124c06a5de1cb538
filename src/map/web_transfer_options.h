// The options every web transfer of the game sets on its libcurl handle: http and https only
// (redirects too, at most 3), TLS certificates and host names always verified, connect and
// total time-outs, a cap on the body's size, no signals (transfers run on worker threads).
// Shared by the tile downloads and the platform's web requests; any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace map {

struct WebTransferLimits {
    std::chrono::milliseconds connect_timeout{5000};
    std::chrono::milliseconds total_timeout{15000};
    std::size_t max_bytes = 8u << 20;
    std::string ca_file;  // an extra certificate bundle to trust; empty: the system's
};

// `easy` is a CURL*; kept as void* so this header does not pull in curl.
void apply_web_transfer_options(void* easy, const WebTransferLimits& limits);

}  // namespace map
