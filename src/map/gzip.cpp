/*
 * Runs zlib in both directions: gunzip inflates piece by piece through a 16 KiB buffer under a
 * size cap, while gzip compresses in one call into a buffer sized beforehand. Each stream lives
 * inside a single call, and gunzip ends it on every way out after a successful start.
 */
#include "map/gzip.h"

#include <zlib.h>

namespace map {

// The casts matter: where char is signed, the byte 0x8b is negative and would not compare equal.
bool is_gzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

engine::Result<std::string> gunzip(std::string_view bytes, std::size_t max_output) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer, so a bare zlib
    // stream is an error.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        return engine::make_error("gzip: cannot start inflating");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());

    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&stream);
            // The output buffer is empty on each round, so a lack of progress means that the input
            // has run out.
            if (rc == Z_BUF_ERROR) return engine::make_error("gzip: stream is truncated");
            return engine::make_error(std::string("gzip: ") +
                                      (stream.msg ? stream.msg : "stream is corrupt"));
        }
        const std::size_t produced = sizeof chunk - stream.avail_out;
        // Tested before the append, so out never grows past the cap. With a cap of 20000, a first
        // piece of 16384 and a second of 3616 pass; one more byte fails.
        if (out.size() + produced > max_output) {
            inflateEnd(&stream);
            return engine::make_error("gzip: inflates beyond " + std::to_string(max_output) +
                                      " bytes");
        }
        out.append(chunk, produced);
    }
    inflateEnd(&stream);
    return out;
}

std::string gzip(std::string_view bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst-case size, which lets the single Z_FINISH call complete the
    // stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace map
