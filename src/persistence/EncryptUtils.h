#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace Quillhaven {

// Raised by EncryptUtils::Decrypt for an envelope it cannot open (too short, broken blocks, bad
// padding - also the usual outcome of a wrong key).
class DecryptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The envelope of every save: Base64(IV ‖ AES-128-CBC(PKCS#7, UTF-8 text)), a fresh IV per call.
// The key is the build's setting and never leaves this file's implementation.
class EncryptUtils {
public:
    EncryptUtils() = delete;

    static std::string Encrypt(std::string_view text);
    // "" for text that is not Base64 (one information line) or decodes to fewer than 2 bytes;
    // DecryptionError for every other defect.
    static std::string Decrypt(std::string_view cipherText);
};

// Bytes of a decrypted text read as the engine the saves come from read them: a byte-order mark
// picks its encoding and is dropped, otherwise UTF-8 with each broken sequence replaced by U+FFFD.
std::string DecodePlainText(std::string_view bytes);

}  // namespace Quillhaven
