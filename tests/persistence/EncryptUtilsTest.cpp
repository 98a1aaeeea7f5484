// The save envelope: edge cases, tampering, and interoperability with the openssl command line.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "Harness.h"
#include "engine/FileSystem.h"
#include "persistence/Base64.h"
#include "persistence/EncryptUtils.h"
#include "persistence/FileHelper.h"

using namespace Quillhaven;

namespace {
// Gives the raw envelope behind the Base64 text: the 16-byte IV first, then the AES-CBC cipher
// text. It dereferences the decode result unchecked, so pass it just text that Encrypt returned.
Base64::Bytes Envelope(const std::string& cipherText) { return *Base64::Decode(cipherText).bytes; }

std::string FromBytes(const Base64::Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(EncryptUtils, EmptyTextMakesTheSmallestEnvelope) {
    Engine::Testing::Harness h;
    std::string c = EncryptUtils::Encrypt("");
    // Padding turns zero bytes of text into one 16-byte block, so the envelope is 16 + 16 = 32
    // bytes, and Base64 writes 32 bytes as 11 groups of 4 characters, 44 in all.
    EXPECT_EQ(c.size(), 44u);
    EXPECT_EQ(Envelope(c).size(), 32u);
    EXPECT_EQ(EncryptUtils::Decrypt(c), "");
    EXPECT_TRUE(h.LogLines().empty());
}

TEST(EncryptUtils, EnvelopeLengthFollowsThePlainTextLength) {
    // 32 + 16 * floor(n / 16) bytes: a whole block of plain text gets a whole block of padding.
    for (std::size_t n : {1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        std::string c = EncryptUtils::Encrypt(std::string(n, 'a'));
        // 15 bytes still fit one padded block and give 32, 16 need a second block and give 48, and
        // 100 give 32 + 96 = 128.
        EXPECT_EQ(Envelope(c).size(), 32 + 16 * (n / 16)) << n;
        EXPECT_EQ(c.find_first_of("\r\n"), std::string::npos);
    }
}

TEST(EncryptUtils, EveryEncryptionHasItsOwnIv) {
    std::string a = EncryptUtils::Encrypt("{\"coin\":200}");
    std::string b = EncryptUtils::Encrypt("{\"coin\":200}");
    EXPECT_NE(a, b);
    EXPECT_NE(FromBytes(Envelope(a)).substr(0, 16), FromBytes(Envelope(b)).substr(0, 16));
    EXPECT_EQ(EncryptUtils::Decrypt(a), "{\"coin\":200}");
    EXPECT_EQ(EncryptUtils::Decrypt(b), "{\"coin\":200}");
}

TEST(EncryptUtils, KoreanTextSurvivesTheRoundTrip) {
    // A Hangul syllable takes three UTF-8 bytes and the cipher cuts every 16: here the cut at byte
    // 64 falls inside 쥐, so the round trip has to join the blocks as bytes, not as characters.
    const std::string text = "{\"matchedWords\":[\"가로세로\",\"낱말\",\"힣\"],\"note\":\"다람쥐 헌 쳇바퀴에 타고파\"}";
    EXPECT_EQ(EncryptUtils::Decrypt(EncryptUtils::Encrypt(text)), text);
}

TEST(EncryptUtils, WhiteSpaceBetweenBase64CharactersIsIgnored) {
    std::string c = EncryptUtils::Encrypt("가로");
    std::string spaced;
    for (std::size_t i = 0; i < c.size(); ++i) {
        spaced += c[i];
        if (i % 7 == 3) spaced += (i % 2 ? "\r\n" : " \t");
    }
    EXPECT_EQ(EncryptUtils::Decrypt(" " + spaced + "\n"), "가로");
}

TEST(EncryptUtils, TextsThatHoldNoEnvelopeGiveEmptyText) {
    // One decoded byte counts as no envelope, while two bytes already raise in
    // DamagedEnvelopesRaise. Text that is not Base64 logs one line; blank text and the single byte
    // stay silent.
    struct Case {
        const char* name;
        std::string input;
        bool logsOneLine;
    } cases[] = {
        {"empty", "", false},
        {"blank", "  \n", false},
        {"one byte", Base64::Encode(std::string("x")), false},
        {"outside the alphabet", "not*base64!", true},
        {"random text", "hello world, this is no save", true},
        {"broken length",
         "QUJD"
         "RA",
         true},
        {"padding inside", "QQ==QUJD", true},
    };
    for (const auto& c : cases) {
        Engine::Testing::Harness h;
        EXPECT_EQ(EncryptUtils::Decrypt(c.input), "") << c.name;
        ASSERT_EQ(h.LogLines().size(), c.logsOneLine ? 1u : 0u) << c.name;
        if (c.logsOneLine) {
            EXPECT_EQ(h.LogLines()[0].rfind("info: ", 0), 0u) << c.name;
        }
    }
}

TEST(EncryptUtils, DamagedEnvelopesRaise) {
    Base64::Bytes env = Envelope(EncryptUtils::Encrypt("{\"completeDatas\":[true,true],\"coin\":200}"));
    Base64::Bytes notWholeBlocks = env;
    notWholeBlocks.pop_back();
    struct Case {
        const char* name;
        Base64::Bytes bytes;
    } cases[] = {
        {"two bytes", {1, 2}},
        {"an IV only", Base64::Bytes(16, 7)},
        {"31 bytes", Base64::Bytes(31, 7)},
        {"cipher not whole blocks", notWholeBlocks},
    };
    for (const auto& c : cases) EXPECT_THROW(EncryptUtils::Decrypt(Base64::Encode(c.bytes)), DecryptionError) << c.name;
}

// Whether the last block of an envelope ends in valid PKCS#7 padding, found with the key directly.
bool HasValidPadding(const Base64::Bytes& env) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> plain(env.size());
    int n = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(BuildSettings::SAVE_KEY),
                       env.data());
    // With padding off, OpenSSL neither checks nor strips the padding, and DecryptUpdate returns
    // the last block too instead of holding it back for a final call. The padding bytes can then
    // be read below.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, plain.data(), &n, env.data() + 16, static_cast<int>(env.size() - 16));
    EVP_CIPHER_CTX_free(ctx);
    unsigned p = plain[static_cast<std::size_t>(n) - 1];
    if (p < 1 || p > 16) return false;
    for (unsigned i = 1; i <= p; ++i)
        if (plain[static_cast<std::size_t>(n) - i] != p) return false;
    return true;
}

TEST(EncryptUtils, AChangedByteInTheLastBlockRaisesUnlessThePaddingSurvives) {
    const std::string text = "{\"completeDatas\":[true,true],\"coin\":200}";
    Base64::Bytes env = Envelope(EncryptUtils::Encrypt(text));
    int raised = 0;
    // Starts at 1 because XOR with 0 would leave the envelope intact and the text would decrypt
    // normally.
    for (int d = 1; d < 256; ++d) {
        Base64::Bytes changed = env;
        changed[changed.size() - 5] ^= static_cast<unsigned char>(d);
        // Which values of d happen to leave valid padding depends on the random IV and so changes
        // from run to run; the expected outcome is computed for each change instead of listed.
        if (!HasValidPadding(changed)) {
            EXPECT_THROW(EncryptUtils::Decrypt(Base64::Encode(changed)), DecryptionError) << d;
            ++raised;
        } else {
            // The rare change that leaves valid padding gives garbage, which the JSON reader refuses.
            EXPECT_NE(EncryptUtils::Decrypt(Base64::Encode(changed)), text) << d;
        }
    }
    // Around one scrambled block in 256 ends in valid padding by chance, so far more than 200 of
    // the 255 changes raise; the bound also proves that the throwing branch ran.
    EXPECT_GT(raised, 200);
}

TEST(EncryptUtils, AChangedIvGarblesOnlyTheFirstBlock) {
    const std::string text = "{\"completeDatas\":[true,false],\"levelDatas\":[],\"coin\":200}";
    Base64::Bytes env = Envelope(EncryptUtils::Encrypt(text));
    // The first plain block is the decrypted block XORed with the IV, so flipping bit 0 of IV byte
    // 5 turns the p at text[5] into q and touches nothing else. The padding sits in the last
    // block, so Decrypt raises nothing.
    env[5] ^= 0x01;  // keeps the byte ASCII, so the change shows one to one
    std::string plain = EncryptUtils::Decrypt(Base64::Encode(env));
    ASSERT_EQ(plain.size(), text.size());
    EXPECT_NE(plain[5], text[5]);
    EXPECT_EQ(plain.substr(0, 5), text.substr(0, 5));
    EXPECT_EQ(plain.substr(6), text.substr(6));
}

TEST(EncryptUtils, PlainTextBytesAreReadByTheirByteOrderMark) {
    using namespace std::string_literals;
    EXPECT_EQ(DecodePlainText("\xEF\xBB\xBF{}"s), "{}");
    EXPECT_EQ(DecodePlainText("\xFF\xFE{\0}\0"s), "{}");
    EXPECT_EQ(DecodePlainText("\xFE\xFF\0{\0}"s), "{}");
    // FF FE 00 00 also begins like UTF-16 little-endian, so the four-byte mark has to be tried
    // first; read as UTF-16 this would give 가 between two zero characters.
    EXPECT_EQ(DecodePlainText("\xFF\xFE\x00\x00\x00\xAC\x00\x00"s), "가");
    // A stray FF becomes one replacement character, and the cut-off sequence E1 84 becomes one for
    // both bytes, with the z after it kept. The literal is split because the b would otherwise be
    // read as part of the hex escape.
    EXPECT_EQ(DecodePlainText("a\xFF"
                              "b\xE1\x84z"s),
              "a\uFFFDb\uFFFDz");
    EXPECT_EQ(DecodePlainText("\xEA\xB0\x80"s), "가");
}

// ---- the openssl command line ----

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string ReadFile(const std::string& path) { return Engine::FileSystem::ReadAllText(path).value_or(""); }

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// following Shell command reads them.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

TEST(EncryptUtilsOpenssl, AFileMadeByTheCommandLineDecryptsInTheGame) {
    Engine::Testing::Harness h;
    const std::string& dir = h.DataDir();
    const std::string plain = "{\"completeDatas\":[true],\"levelDatas\":[],\"coin\":1234,\"note\":\"가로세로 낱말\"}";
    const std::string iv = "0123456789ABCDEF";
    WriteFile(dir + "/plain.txt", plain);
    WriteFile(dir + "/iv.bin", iv);
    // -K takes the raw key, so the tool derives nothing from a password and writes no salt header:
    // cipher.bin holds just the cipher text, and the next command has to put the IV in front of
    // it.
    ASSERT_EQ(Shell("openssl enc -aes-128-cbc -K " + Hex(Quillhaven::BuildSettings::SAVE_KEY) + " -iv " + Hex(iv) + " -in " +
                    dir + "/plain.txt -out " + dir + "/cipher.bin"),
              0);
    ASSERT_EQ(Shell("cat " + dir + "/iv.bin " + dir + "/cipher.bin | openssl base64 -A > " + dir + "/save.dat"), 0);
    EXPECT_EQ(EncryptUtils::Decrypt(ReadFile(dir + "/save.dat")), plain);
}

TEST(EncryptUtilsOpenssl, TheGamesEnvelopeDecryptsWithTheCommandLine) {
    Engine::Testing::Harness h;
    const std::string& dir = h.DataDir();
    const std::string plain = "{\"0\":{\"matchedWords\":[\"사과\",\"바나나\"]}}";
    WriteFile(dir + "/progress.dat", EncryptUtils::Encrypt(plain));
    ASSERT_EQ(Shell("openssl base64 -d -A -in " + dir + "/progress.dat -out " + dir + "/envelope.bin"), 0);
    std::string env = ReadFile(dir + "/envelope.bin");
    ASSERT_GE(env.size(), 32u);
    WriteFile(dir + "/cipher.bin", env.substr(16));
    ASSERT_EQ(Shell("openssl enc -d -aes-128-cbc -K " + Hex(Quillhaven::BuildSettings::SAVE_KEY) + " -iv " +
                    Hex(env.substr(0, 16)) + " -in " + dir + "/cipher.bin -out " + dir + "/plain.txt"),
              0);
    EXPECT_EQ(ReadFile(dir + "/plain.txt"), plain);
}

// ---- FileHelper ----

TEST(FileHelper, CreatesTheMissingFolderOnce) {
    Engine::Testing::Harness h;
    const std::string path = h.DataDir() + "/a/b/c/file.txt";
    EXPECT_FALSE(FileHelper::CheckDirectory(path));
    // False means the folder was missing and has now been made; the second call returns true
    // because it was already there.
    EXPECT_FALSE(FileHelper::CheckAndCreateDirectory(path));
    EXPECT_TRUE(std::filesystem::is_directory(h.DataDir() + "/a/b/c"));
    EXPECT_TRUE(FileHelper::CheckAndCreateDirectory(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FileHelper, WritesCreateTheFolderAndReplaceTheFile) {
    Engine::Testing::Harness h;
    const std::string dir = h.DataDir() + "/new";
    EXPECT_TRUE(FileHelper::WriteAllLines(dir + "/lines.txt", {"가", "", "b"}));
    EXPECT_EQ(ReadFile(dir + "/lines.txt"), "가\n\nb\n");
    EXPECT_TRUE(FileHelper::WriteAllText(dir + "/lines.txt", "short"));
    EXPECT_EQ(ReadFile(dir + "/lines.txt"), "short");
    EXPECT_TRUE(FileHelper::WriteAllBytes(dir + "/x/bytes.bin", {0, 255, 10}));
    EXPECT_EQ(ReadFile(dir + "/x/bytes.bin"), std::string("\0\xFF\n", 3));
}
}  // namespace
