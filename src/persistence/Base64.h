#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillhaven::Base64 {

using Bytes = std::vector<std::uint8_t>;

// Standard alphabet, "=" padding, no line breaks.
std::string Encode(const Bytes& bytes);
std::string Encode(std::string_view bytes);

// Strict standard Base64: white space between characters is skipped, anything else outside the
// alphabet, a length that is not a multiple of four or misplaced padding is refused with a reason.
struct DecodeResult {
    std::optional<Bytes> bytes;
    std::string error;  // why the text is not Base64, when bytes is empty
};
DecodeResult Decode(std::string_view text);

}  // namespace Quillhaven::Base64
