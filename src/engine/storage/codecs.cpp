/*
 * Turns whole byte strings in memory into gzip, base64 or hex text, and the first two back again.
 * The decoders treat malformed input as an ordinary result and return nothing, while a zlib stream
 * that cannot be set up throws `std::bad_alloc`. Both gzip directions start from `StreamOver` and
 * leave the cleanup to a `StreamCloser`.
 */
#include "engine/storage/codecs.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace engine {
namespace {

// Adding 16 makes zlib write a gzip header and trailer when packing, and accept only that format
// when unpacking.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kMemoryLevel = 8;
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each possible byte to its 6-bit value, or to -1 when it is no digit. '=' is -1 too, so
// padding has to be removed before the lookup.
constexpr std::array<std::int8_t, 256> kBase64Values = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kBase64Digits.size(); ++i) {
        values[static_cast<unsigned char>(kBase64Digits[i])] = static_cast<std::int8_t>(i);
    }
    return values;
}();

using StreamCloser = std::unique_ptr<z_stream, int (*)(z_stream*)>;

// The stream points into `input`, which must outlive it. Returning it by value is fine before
// initialization only, since zlib's state afterwards refers back to the stream's address.
z_stream StreamOver(std::string_view input) {
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    return stream;
}

}  // namespace

std::string Gzip(std::string_view bytes) {
    z_stream stream = StreamOver(bytes);
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::bad_alloc();
    }
    // Created only after initialization succeeded, so that the end function gets a stream that was
    // really set up.
    const StreamCloser closer(&stream, deflateEnd);
    // With `deflateBound` bytes of room, one call with `Z_FINISH` can write the whole stream; the
    // surplus is cut off below.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    return packed;
}

std::optional<std::string> Gunzip(std::string_view packed, std::size_t maxSize) {
    z_stream stream = StreamOver(packed);
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
    const StreamCloser closer(&stream, inflateEnd);

    std::string bytes;
    std::array<char, 65536> chunk;
    int status = Z_OK;
    // Input that ends too early makes `inflate` report a buffer error, which leaves the loop with
    // a status other than the end of the stream.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        // Checked before appending, so `bytes` does not grow past `maxSize`; at most one chunk
        // beyond it is unpacked.
        if (stream.total_out > maxSize) return std::nullopt;
        bytes.append(chunk.data(), chunk.size() - stream.avail_out);
    }
    // Input left over after the end, such as a second gzip stream, is refused as well.
    if (status != Z_STREAM_END || stream.avail_in != 0) return std::nullopt;
    return bytes;
}

std::uint32_t Crc32(std::string_view bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string ToBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t start = 0; start < bytes.size(); start += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - start);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[start + i]) : 0);
        }
        // A group of `count` bytes fills `count` + 1 digits, and '=' makes up the rest. The single
        // byte "M", 77, gives the values 19 and 16 and so "TQ==".
        for (std::size_t i = 0; i < 4; ++i) text += i <= count ? kBase64Digits[group >> (18 - 6 * i) & 63] : '=';
    }
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Removes two at most; a third '=' meets -1 in the table and is refused.
    for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) text.remove_suffix(1);

    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const unsigned char digit : text) {
        if (kBase64Values[digit] < 0) return std::nullopt;
        bits = bits << 6 | static_cast<std::uint32_t>(kBase64Values[digit]);
        bitCount += 6;
        if (bitCount < 8) continue;
        bitCount -= 8;
        // "TQ" gathers 12 bits with the value 1232; shifting out the lower 4 gives 77, "M". Those
        // 4 are dropped unread. Bytes already written stay in the upper part of `bits`, and the
        // cast cuts them off.
        bytes += static_cast<char>(bits >> bitCount);
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    // `unsigned char` keeps bytes from 128 up positive, so that both halves are valid indexes.
    for (const unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace engine
