/*
 * Saves a list of named sprites to one binary file and loads it back as a whole or not at all. The
 * file holds a magic, the caller's key with its length, a picture count, then for each picture a
 * fixed header, two names and the raw pixels, and a checksum at the end. Writing and reading pass
 * the same pieces in the same order through one running checksum, so the two functions must change
 * together. Numbers go out as raw memory, which ties a file to the byte order and struct layout
 * that wrote it.
 */
#include "engine/PictureFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace Engine::PictureFile {

namespace {

constexpr char MAGIC[8] = {'G', 'V', 'P', 'I', 'C', 'S', '0', '1'};
// Far more than the game paints; a larger count or size is a damaged file, not a picture.
constexpr std::uint32_t MAX_PICTURES = 4096;
constexpr std::uint32_t MAX_SIDE = 8192;
constexpr std::uint32_t MAX_NAME = 256;

// A checksum taken eight bytes at a time: reading the file must stay far cheaper than painting.
class Checksum {
public:
    // The result depends on how the data is cut up: two calls of 4 bytes give another sum than one
    // call of 8, because each call pads its own tail. Each Put in Write therefore needs a Bytes
    // call of equal length in Read.
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
        }
        // The 1 to 7 leftover bytes are padded with zeros and their number is mixed into the top
        // byte, so a tail of one byte differs from the same byte followed by a zero.
        if (n) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, n);
            Mix(w ^ (std::uint64_t{n} << 56));
        }
    }
    std::uint64_t Value() const { return h ^ (h >> 29); }

private:
    void Mix(std::uint64_t w) {
        h ^= w;
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    std::uint64_t h = 0xCBF29CE484222325ull;
};

// Copied to disk as it lies in memory: nine 4-byte fields, 36 bytes. Adding or reordering a field
// changes the file format, so MAGIC has to change with it.
struct Header {
    std::uint32_t width, height;
    float border[4];
    float pixelsPerUnit;
    std::uint32_t nameLength;  // the name it is listed under
    std::uint32_t spriteNameLength;
};

class Reader {
public:
    explicit Reader(std::FILE* file) : f(file) {}
    // A short read fails and leaves the sum as it was; a length of 0 succeeds, which covers empty
    // names and pictures without pixels.
    bool Bytes(void* out, std::size_t n) {
        if (std::fread(out, 1, n, f) != n) return false;
        sum.Add(out, n);
        return true;
    }
    template <class T>
    bool Value(T& out) {
        return Bytes(&out, sizeof out);
    }
    Checksum sum;

private:
    std::FILE* f;
};

void Put(std::string& out, Checksum& sum, const void* data, std::size_t n) {
    out.append(static_cast<const char*>(data), n);
    sum.Add(data, n);
}

}  // namespace

std::optional<Pictures> Read(const std::string& path, const std::string& key) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return std::nullopt;
    Reader in(f.get());
    char magic[sizeof MAGIC];
    std::uint32_t keyLength = 0, count = 0;
    if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, MAGIC, sizeof magic) != 0) return std::nullopt;
    // Comparing the length first means a damaged value never decides how much memory is allocated.
    if (!in.Value(keyLength) || keyLength != key.size()) return std::nullopt;
    std::string written(keyLength, '\0');
    if (!in.Bytes(written.data(), keyLength) || written != key) return std::nullopt;
    if (!in.Value(count) || count > MAX_PICTURES) return std::nullopt;
    Pictures pictures;
    pictures.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Header h{};
        // The limits are checked before anything is sized from the header; at most a picture takes
        // 8192 * 8192 * 4 bytes, 256 MiB.
        if (!in.Value(h) || h.width > MAX_SIDE || h.height > MAX_SIDE || h.nameLength > MAX_NAME || h.spriteNameLength > MAX_NAME)
            return std::nullopt;
        auto s = std::make_shared<Sprite>();
        std::string name(h.nameLength, '\0');
        s->name.resize(h.spriteNameLength);
        s->rgba.resize(std::size_t{h.width} * h.height * 4);
        if (!in.Bytes(name.data(), name.size()) || !in.Bytes(s->name.data(), s->name.size()) ||
            !in.Bytes(s->rgba.data(), s->rgba.size()))
            return std::nullopt;
        s->width = static_cast<int>(h.width);
        s->height = static_cast<int>(h.height);
        s->borderLeft = h.border[0];
        s->borderBottom = h.border[1];
        s->borderRight = h.border[2];
        s->borderTop = h.border[3];
        s->pixelsPerUnit = h.pixelsPerUnit;
        pictures.emplace_back(std::move(name), std::move(s));
    }
    std::uint64_t expected = in.sum.Value(), stored = 0;
    // Read directly from the file, since going through the Reader would add the stored checksum to
    // the sum.
    if (std::fread(&stored, 1, sizeof stored, f.get()) != sizeof stored || stored != expected) return std::nullopt;
    if (std::fgetc(f.get()) != EOF) return std::nullopt;  // something after the end
    return pictures;
}

// The whole file is built in memory first, so a rejected picture returns false before the disk is
// touched.
bool Write(const std::string& path, const std::string& key, const Pictures& pictures) {
    std::string out;
    Checksum sum;
    std::size_t bytes = 64 + key.size();
    for (const auto& [name, s] : pictures) bytes += sizeof(Header) + name.size() + s->name.size() + s->rgba.size();
    out.reserve(bytes);
    auto keyLength = static_cast<std::uint32_t>(key.size());
    auto count = static_cast<std::uint32_t>(pictures.size());
    Put(out, sum, MAGIC, sizeof MAGIC);
    Put(out, sum, &keyLength, sizeof keyLength);
    Put(out, sum, key.data(), key.size());
    Put(out, sum, &count, sizeof count);
    for (const auto& [name, s] : pictures) {
        // Negative sides are ruled out before the casts to unsigned; a 2 x 3 sprite must carry
        // exactly 24 bytes.
        if (s->width < 0 || s->height < 0 || s->width > int(MAX_SIDE) || s->height > int(MAX_SIDE) ||
            s->rgba.size() != std::size_t(s->width) * std::size_t(s->height) * 4) {
            Log::Warning("Picture " + s->name + " has the wrong number of pixels; the picture file is not written");
            return false;
        }
        Header h{static_cast<std::uint32_t>(s->width),
                 static_cast<std::uint32_t>(s->height),
                 {s->borderLeft, s->borderBottom, s->borderRight, s->borderTop},
                 s->pixelsPerUnit,
                 static_cast<std::uint32_t>(name.size()),
                 static_cast<std::uint32_t>(s->name.size())};
        if (name.size() > MAX_NAME || s->name.size() > MAX_NAME) return false;
        Put(out, sum, &h, sizeof h);
        Put(out, sum, name.data(), name.size());
        Put(out, sum, s->name.data(), s->name.size());
        Put(out, sum, s->rgba.data(), s->rgba.size());
    }
    std::uint64_t value = sum.Value();
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
    std::error_code ec;
    // The error code keeps this from throwing and is not looked at; the result comes from the
    // write alone.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return FileSystem::WriteAllText(path, out);
}

}  // namespace Engine::PictureFile
