/*
 * Converts bytes to Base64 text with OpenSSL and back with a decoder of its own that can say why a
 * text was refused. The decoder gathers four characters into a 24-bit group, writes three bytes
 * for it, and cuts off the bytes that stand for padding at the end. A refused text leaves the
 * result's bytes unset and its error filled.
 */
#include "persistence/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace Quillhaven::Base64 {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Built at compile time: each alphabet character maps to its six-bit value ('A' to 0, '/' to 63),
// and -1 marks everything else.
constexpr std::array<std::int8_t, 256> MakeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto TABLE = MakeTable();
}  // namespace

std::string Encode(std::string_view bytes) {
    // Four characters for every started group of three bytes, plus one for the zero terminator
    // EVP_EncodeBlock writes. Four bytes need 4 * 2 + 1 = 9, and the resize below cuts the result
    // to 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Encode(const Bytes& bytes) {
    return Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

DecodeResult Decode(std::string_view text) {
    DecodeResult result;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    std::size_t inGroup = 0, count = 0, pad = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsSpace(c)) continue;
        ++count;
        if (c == '=') {
            ++pad;
            // Padding still takes up six zero bits, so the real bits before it keep their place in
            // the group.
            group <<= 6;
        } else {
            // The cast keeps bytes from 0x80 up from becoming negative indexes where char is
            // signed.
            const std::int8_t v = TABLE[static_cast<unsigned char>(c)];
            if (v < 0) {
                result.error = "The input is not a valid Base64 string: it holds the character code " +
                               std::to_string(static_cast<unsigned char>(c)) + " at offset " + std::to_string(i) + ".";
                return result;
            }
            if (pad > 0) {
                result.error = "The input is not a valid Base64 string: it has characters after its padding.";
                return result;
            }
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        // "TWE=" gives 19, 22, 4 and a zero, making the group 0x4D6100: the bytes 'M', 'a' and 0.
        // The one padding character later removes that last zero.
        if (++inGroup == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            inGroup = 0;
            group = 0;
        }
    }
    // Padding counts towards the length but white space does not, so line-wrapped text passes.
    if (count % 4 != 0) {
        result.error = "The input is not a valid Base64 string: its length without white space (" + std::to_string(count) +
                       ") is not a multiple of 4.";
        return result;
    }
    // Catches "A===", whose length is a valid four.
    if (pad > 2) {
        result.error = "The input is not a valid Base64 string: it has more than two padding characters.";
        return result;
    }
    // The padding sits in a whole group, so it never exceeds the output; the min says so to GCC,
    // whose overflow check breaks the optimised sanitizer build otherwise.
    out.resize(out.size() - std::min(pad, out.size()));
    // Set only on success, so an empty text yields an empty byte list rather than an unset one.
    result.bytes = std::move(out);
    return result;
}

}  // namespace Quillhaven::Base64
