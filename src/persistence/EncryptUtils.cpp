/*
 * Turns text into Base64 of a random IV followed by its AES-128-CBC ciphertext, and back again.
 * Encrypt writes both parts into one buffer; Decrypt checks the lengths, deciphers what follows
 * the IV and lets DecodePlainText choose the text encoding by its byte order mark. Failures come
 * in two kinds a caller has to tell apart: text that is not Base64, or holds under two bytes,
 * gives an empty string, while data of a wrong length or with bad padding throws DecryptionError.
 */
#include "persistence/EncryptUtils.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "engine/Log.h"
#include "engine/TextMetrics.h"
#include "persistence/Base64.h"

namespace Quillhaven {
namespace {
constexpr std::size_t BLOCK = 16;
constexpr const char* ENCRYPTION_KEY = BuildSettings::SAVE_KEY;
// OpenSSL gets a bare pointer and reads 16 bytes from it for an AES-128 key, so a shorter key
// would be read past its end.
static_assert(std::char_traits<char>::length(ENCRYPTION_KEY) == BLOCK, "the save key must be 16 ASCII characters");

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx NewCtx() {
    // The save is read on the first frame: the cipher alone, without the system's OpenSSL
    // configuration file and error texts that a first use would otherwise load.
    [[maybe_unused]] static const bool CIPHER_ONLY =
        OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr) == 1;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::bad_alloc();
    return ctx;
}

const unsigned char* Key() { return reinterpret_cast<const unsigned char*>(ENCRYPTION_KEY); }

void AppendUtf8(std::string& out, char32_t c) { out += Engine::EncodeUtf8(c); }

constexpr char32_t REPLACEMENT = 0xFFFD;

// Surrogate pairs are joined into one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600.
std::string DecodeUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    std::size_t i = 0;
    auto unit = [&](std::size_t k) -> char32_t {
        auto a = static_cast<unsigned char>(s[k]), b = static_cast<unsigned char>(s[k + 1]);
        return bigEndian ? (char32_t(a) << 8 | b) : (char32_t(b) << 8 | a);
    };
    while (i + 1 < s.size()) {
        char32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size()) {
            char32_t v = unit(i);
            // If the second unit is not a low surrogate, the index stays on it: the lone high one
            // becomes U+FFFD and the second is decoded on its own in the next round.
            if (v >= 0xDC00 && v <= 0xDFFF) {
                i += 2;
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? REPLACEMENT : u);
    }
    // An odd byte at the end becomes one U+FFFD.
    if (i < s.size()) AppendUtf8(out, REPLACEMENT);
    return out;
}

std::string DecodeUtf32(std::string_view s, bool bigEndian) {
    std::string out;
    std::size_t i = 0;
    // Written as i + 3 < size because size() - 3 would wrap around on input shorter than three
    // bytes.
    for (; i + 3 < s.size(); i += 4) {
        char32_t c = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // The most significant byte is taken first, so little-endian reads each group
            // backwards: 41 00 00 00 gives 0x41.
            auto b = static_cast<unsigned char>(s[i + (bigEndian ? k : 3 - k)]);
            c = (c << 8) | b;
        }
        AppendUtf8(out, (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ? REPLACEMENT : c);
    }
    if (i < s.size()) AppendUtf8(out, REPLACEMENT);
    return out;
}
}  // namespace

std::string DecodePlainText(std::string_view b) {
    // The marks are string_view literals because two of them contain zero bytes, where a C string
    // would end. Input shorter than a mark simply does not match.
    auto starts = [&](std::string_view mark) { return b.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    if (starts("\xEF\xBB\xBF"sv)) return Engine::ToValidUtf8MaximalSubparts(b.substr(3));
    // Has to be tested before the UTF-16 mark FF FE, which is also how this one begins.
    if (starts("\xFF\xFE\x00\x00"sv)) return DecodeUtf32(b.substr(4), false);
    if (starts("\x00\x00\xFE\xFF"sv)) return DecodeUtf32(b.substr(4), true);
    if (starts("\xFF\xFE"sv)) return DecodeUtf16(b.substr(2), false);
    if (starts("\xFE\xFF"sv)) return DecodeUtf16(b.substr(2), true);
    return Engine::ToValidUtf8MaximalSubparts(b);
}

std::string EncryptUtils::Encrypt(std::string_view text) {
    std::array<unsigned char, BLOCK> iv{};
    // A fresh IV for each call makes equal texts encrypt differently.
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) throw std::runtime_error("No secure random source for the IV");

    // Padding adds 1 to 16 bytes, hence the spare block. For 20 bytes of text 52 are reserved, 32
    // of ciphertext are written (16 by the update, 16 by the final call), and the resize leaves 48
    // with the IV.
    std::string envelope(BLOCK + text.size() + BLOCK, '\0');
    std::copy(iv.begin(), iv.end(), envelope.begin());
    auto* out = reinterpret_cast<unsigned char*>(envelope.data()) + BLOCK;
    int written = 0, tail = 0;
    CipherCtx ctx = NewCtx();
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Key(), iv.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + written, &tail) != 1) {
        throw std::runtime_error("AES encryption failed");
    }
    envelope.resize(BLOCK + static_cast<std::size_t>(written + tail));
    return Base64::Encode(envelope);
}

std::string EncryptUtils::Decrypt(std::string_view cipherText) {
    auto decoded = Base64::Decode(cipherText);
    if (!decoded.bytes) {
        Engine::Log::Info(decoded.error);
        return "";
    }
    const Base64::Bytes& data = *decoded.bytes;
    if (data.size() < 2) return "";
    // Even an empty text encrypts to an IV and one block of padding, so 32 bytes is the minimum.
    if (data.size() < 2 * BLOCK)
        throw DecryptionError("The encrypted data is " + std::to_string(data.size()) +
                              " bytes long, too short for an IV and one cipher block.");
    const std::size_t cipherLength = data.size() - BLOCK;
    // For example, 40 bytes leave 24 after the IV, which is one and a half blocks.
    if (cipherLength % BLOCK != 0)
        throw DecryptionError("The encrypted data holds " + std::to_string(cipherLength) +
                              " cipher bytes, not a whole number of 16-byte blocks.");

    std::string plain(cipherLength, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0, tail = 0;
    CipherCtx ctx = NewCtx();
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Key(), data.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &written, data.data() + BLOCK, static_cast<int>(cipherLength)) != 1) {
        throw DecryptionError("AES decryption failed.");
    }
    // The last block is held back until this call, which checks and strips its padding; a wrong
    // key or damaged data usually shows up here.
    if (EVP_DecryptFinal_ex(ctx.get(), out + written, &tail) != 1)
        throw DecryptionError("Padding is invalid and cannot be removed.");
    // Drops the room the padding took: 32 cipher bytes of a 20-byte text give 16 + 4.
    plain.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
    return DecodePlainText(plain);
}

}  // namespace Quillhaven
