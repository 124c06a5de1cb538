// ProtobufFields: reads the fields of one protobuf message in order, for the tile decoder.
//
// Thinner than protozero's pbf_reader on purpose: the decoder reads a few thousand small
// feature messages per tile, and the per-field cost is what it spends most of its time on.
// Varints are decoded by protozero; every read past the end, every field number protobuf does
// not allow and every unknown wire type throws (protozero's exceptions, as its reader does),
// which the decoder turns into an error value. Any thread.
#pragma once

#include <protozero/exception.hpp>
#include <protozero/varint.hpp>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace map {

enum class WireType : std::uint8_t { Varint = 0, Fixed64 = 1, Bytes = 2, Fixed32 = 5 };

// A varint of up to 64 bits; one-byte varints (most keys, counts and lengths) inline.
inline std::uint64_t read_varint(const char*& p, const char* end) {
    if (p != end && static_cast<std::uint8_t>(*p) < 0x80) return static_cast<std::uint8_t>(*p++);
    return protozero::decode_varint(&p, end);
}

// A varint kept to its low 32 bits (as protobuf does for 32-bit fields). Geometry and tag
// varints are nearly always one or two bytes, which are decoded here inline.
inline std::uint32_t read_varint32(const char*& p, const char* end) {
    if (end - p >= 2) {
        const auto b0 = static_cast<std::uint8_t>(p[0]);
        if (b0 < 0x80) {
            p += 1;
            return b0;
        }
        const auto b1 = static_cast<std::uint8_t>(p[1]);
        if (b1 < 0x80) {
            p += 2;
            return (b0 & 0x7Fu) | (std::uint32_t{b1} << 7);
        }
    }
    return static_cast<std::uint32_t>(protozero::decode_varint(&p, end));
}

class ProtobufFields {
  public:
    explicit ProtobufFields(std::string_view bytes)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    // Moves to the next field; false at the end of the message.
    bool next() {
        if (p_ == end_) return false;
        const auto key = static_cast<std::uint32_t>(read_varint(p_, end_));
        field_ = key >> 3;
        wire_ = key & 0x7u;
        // Field 0 does not exist and 19000-19999 are reserved to protobuf itself.
        if (field_ == 0 || (field_ >= 19000 && field_ <= 19999)) {
            throw protozero::invalid_tag_exception();
        }
        if (wire_ != 0 && wire_ != 1 && wire_ != 2 && wire_ != 5) {
            throw protozero::unknown_pbf_wire_type_exception();
        }
        return true;
    }

    std::uint32_t field() const { return field_; }
    bool is(WireType type) const { return wire_ == static_cast<std::uint32_t>(type); }

    std::uint64_t varint() { return read_varint(p_, end_); }

    std::string_view bytes() {
        const auto length = static_cast<std::uint32_t>(read_varint(p_, end_));
        if (length > static_cast<std::size_t>(end_ - p_))
            throw protozero::end_of_buffer_exception();
        const std::string_view out(p_, length);
        p_ += length;
        return out;
    }

    std::uint32_t fixed32() {
        std::uint32_t v;
        std::memcpy(&v, take(4), 4);
        return v;
    }

    std::uint64_t fixed64() {
        std::uint64_t v;
        std::memcpy(&v, take(8), 8);
        return v;
    }

    void skip() {
        switch (wire_) {
            case 0:
                varint();
                break;
            case 1:
                take(8);
                break;
            case 2:
                bytes();
                break;
            default:
                take(4);
        }
    }

  private:
    const char* take(std::size_t n) {
        if (n > static_cast<std::size_t>(end_ - p_)) throw protozero::end_of_buffer_exception();
        const char* at = p_;
        p_ += n;
        return at;
    }

    const char* p_;
    const char* end_;
    std::uint32_t field_ = 0;
    std::uint32_t wire_ = 0;
};

}  // namespace map
