// The painted pictures kept between starts: read back as painted, and painted again (and the
// file rewritten) whenever the file is missing, unreadable, damaged or from other painting code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "Harness.h"
#include "engine/PictureFile.h"
#include "scene/Art.h"

namespace fs = std::filesystem;
using namespace Quillhaven;
using Engine::PictureFile::Pictures;

namespace {

// Compares painted pictures with the ones kept in a file, and damages that file in many ways to
// see that it is refused, painted again and rewritten. Bytes and Put read and replace the raw
// file, while ExpectSamePictures compares two lists field by field and in order. The first test
// follows a good file through two starts. The second takes one good file as both the source of the
// damaged versions and the exact content expected after each repair.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The size check is an ASSERT because b is indexed by a's length. It ends only this helper, and
// the calling test goes on.
void ExpectSamePictures(const Pictures& a, const Pictures& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].first);
        EXPECT_EQ(a[i].first, b[i].first);
        const auto &x = *a[i].second, &y = *b[i].second;
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.height, y.height);
        EXPECT_EQ(x.borderLeft, y.borderLeft);
        EXPECT_EQ(x.borderBottom, y.borderBottom);
        EXPECT_EQ(x.borderRight, y.borderRight);
        EXPECT_EQ(x.borderTop, y.borderTop);
        EXPECT_EQ(x.pixelsPerUnit, y.pixelsPerUnit);
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole pixel buffers.
        EXPECT_TRUE(x.rgba == y.rgba);
    }
}

}  // namespace

TEST(PictureFile, TheSecondStartReadsWhatTheFirstPainted) {
    Engine::Testing::Harness h;
    std::string path = h.DataDir() + "/cache/pictures.bin";
    auto painted = Art::PaintAll(0.5f);
    ExpectSamePictures(Art::PaintOrRead(0.5f, path), painted);
    ASSERT_TRUE(fs::exists(path));
    // Read directly, since PaintOrRead gives equal pictures whether it read or painted them and so
    // can't prove that the file is usable.
    auto kept = Engine::PictureFile::Read(path, Art::PictureFileKey(0.5f));
    ASSERT_TRUE(kept.has_value());
    ExpectSamePictures(*kept, painted);
    ExpectSamePictures(Art::PaintOrRead(0.5f, path), painted);
    // Another scale is another key: its pictures are painted, not the kept ones.
    EXPECT_FALSE(Engine::PictureFile::Read(path, Art::PictureFileKey(1.f)).has_value());
}

TEST(PictureFile, ABadFileIsPaintedAgainAndRewritten) {
    Engine::Testing::Harness h;
    std::string path = h.DataDir() + "/pictures.bin";
    auto painted = Art::PaintAll(0.5f);
    ASSERT_TRUE(Engine::PictureFile::Write(path, Art::PictureFileKey(0.5f), painted));
    const std::string good = Bytes(path);
    // The same pictures under the key of other painting code: what a build with changed art finds.
    ASSERT_TRUE(Engine::PictureFile::Write(path, "art 0123456789abcdef scale 0.500000", painted));
    const std::string otherCode = Bytes(path);
    // The lambdas hold path, good and otherCode by reference and run only in the loop below, while
    // those are still alive.
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"missing", [&] { fs::remove(path); }},
        {"empty", [&] { Put(path, ""); }},
        {"written by other painting code", [&] { Put(path, otherCode); }},
        {"cut short", [&] { Put(path, good.substr(0, good.size() / 2)); }},
        {"without its checksum", [&] { Put(path, good.substr(0, good.size() - 8)); }},
        {"a pixel changed",
         [&] {
             // Flipping one bit with XOR changes the byte whatever its value was; writing a
             // constant could happen to leave it as it is.
             std::string b = good;
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40);
             Put(path, b);
         }},
        {"bytes after the end", [&] { Put(path, good + "x"); }},
        {"a huge picture count",
         [&] {
             std::string b = good;
             // The offset steps over 12 bytes and the key, so it follows the key's length. In a
             // four-byte count stored low byte first, 0x7f in the last byte means at least
             // 2,130,706,432 pictures.
             std::size_t at = 8 + 4 + Art::PictureFileKey(0.5f).size();
             b[at + 3] = '\x7f';
             Put(path, b);
         }},
        {"a folder in its place",
         [&] {
             // The file has to go first, as a directory can't be created over it. The child x
             // keeps the folder from being empty, so a plain remove of the path fails.
             fs::remove(path);
             fs::create_directories(path + "/x");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // Checked before PaintOrRead, which repairs the file and would hide the refusal.
        EXPECT_FALSE(Engine::PictureFile::Read(path, Art::PictureFileKey(0.5f)).has_value());
        ExpectSamePictures(Art::PaintOrRead(0.5f, path), painted);
        if (fs::is_directory(path)) {
            fs::remove_all(path);
            continue;  // nothing can be written there; the game still has its pictures
        }
        // Holds only if writing is repeatable: the same key and pictures must give the same bytes.
        // It also hands the next case a good file to start from.
        EXPECT_TRUE(Bytes(path) == good) << "the file is not rewritten";
    }
}
