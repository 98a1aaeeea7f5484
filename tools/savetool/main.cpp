// savetool: look into and make the game's encrypted saves with the build's key.
//   savetool decode FILE [--pretty] [--blob|--text]
//   savetool encode JSON_FILE OUT [--kind save|progress] [--blob] [--raw]
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "persistence/Base64.h"
#include "persistence/EncryptUtils.h"
#include "persistence/SaveData.h"

namespace {
using namespace Quillhaven;
using namespace Quillhaven::Crossword::Save;

// Goes to standard output when help is asked for or no argument is given, and through Fail to
// standard error when the arguments are wrong.
constexpr const char* USAGE =
    "usage:\n"
    "  savetool decode FILE [--pretty] [--blob|--text]\n"
    "      prints the JSON inside a save.dat, progress.dat or cloud blob, or a copy the game kept\n"
    "      of one it could not read (save.dat.unreadable-...; a plain JSON copy is printed as it is)\n"
    "      (a cloud blob is told from a text file by its bytes; --blob/--text force one)\n"
    "  savetool encode JSON_FILE OUT [--kind save|progress] [--blob] [--raw]\n"
    "      encrypts JSON (\"-\" reads standard input) into OUT; the JSON is read as the game reads it\n"
    "      and written in the game's own form (--kind defaults to progress for a file named\n"
    "      progress.dat, else save); --raw encrypts the text unchanged; --blob writes a cloud blob\n";

// Returns the exit code so that callers can write "return Fail(...)". Code 1 marks a wrong command
// line; the default 2 marks a file that could not be read, understood or written.
int Fail(const std::string& message, int code = 2) {
    std::cerr << "savetool: " << message << "\n";
    return code;
}

// Only Encode reads through here, so "-" means standard input there, while Decode takes it as a
// file name. The stream iterators skip no whitespace, so the text arrives unchanged.
std::optional<std::string> ReadInput(const std::string& path) {
    if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return Engine::FileSystem::ReadAllText(path);
}

// Tells Base64 text from raw blob bytes. 69 of the 256 byte values pass, so 16 uniformly random
// bytes would all pass less than once in a billion tries. Empty input counts as text.
bool LooksLikeText(const std::string& bytes) {
    for (unsigned char c : bytes) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
                  c == '=' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!ok) return false;
    }
    return true;
}

// Removes the first match from the caller's list, so what remains can be counted as positional
// arguments. A flag given twice leaves one copy behind, which then counts as positional.
bool HasFlag(std::vector<std::string>& args, const std::string& flag) {
    for (auto it = args.begin(); it != args.end(); ++it)
        if (*it == flag) {
            args.erase(it);
            return true;
        }
    return false;
}

// Takes the name and its value out together: {"in", "--kind", "save", "out"} gives "save" and
// leaves {"in", "out"}.
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name) {
    for (auto it = args.begin(); it != args.end(); ++it)
        if (*it == name && std::next(it) != args.end()) {
            // Copied before the erase, which destroys the string the iterator points to.
            std::string v = *std::next(it);
            args.erase(it, std::next(it, 2));
            return v;
        }
    return std::nullopt;
}

int Decode(std::vector<std::string> args) {
    // All three flags must be taken out before the size check below, which expects the file name
    // alone. They may stand before or after it.
    bool pretty = HasFlag(args, "--pretty");
    bool blob = HasFlag(args, "--blob");
    bool text = HasFlag(args, "--text");
    if (args.size() != 1 || (blob && text)) return Fail(USAGE, 1);
    auto content = Engine::FileSystem::ReadAllText(args[0]);
    if (!content) return Fail("cannot read " + args[0]);
    if (!blob) {
        // A hand-edited or plainly written file the game kept aside: show it as it is.
        auto plainJson = nlohmann::ordered_json::parse(*content, nullptr, false);
        // Base64 text can itself parse as JSON, as "1234" does as a number, so only an object or
        // an array counts as a plain copy.
        if (!plainJson.is_discarded() && (plainJson.is_object() || plainJson.is_array())) {
            std::cerr << "savetool: " << args[0] << " is plain JSON, not encrypted; printed as it is\n";
            std::cout << (pretty ? plainJson.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) : *content) << "\n";
            return 0;
        }
    }
    // The guess is made only when neither flag settles the form.
    if (!blob && !text) blob = !LooksLikeText(*content);
    // Decrypt takes Base64 text, so a blob's raw bytes are encoded first and both forms share the
    // path below.
    std::string cipherText = blob ? Base64::Encode(*content) : *content;
    // Checked ahead of decryption so that a file of the wrong sort gets a different message from a
    // damaged one or one made with another key.
    if (!Base64::Decode(cipherText).bytes) return Fail(args[0] + " is not an encrypted save: its text is not Base64");
    std::string plain;
    try {
        plain = EncryptUtils::Decrypt(cipherText);
    } catch (const DecryptionError& e) {
        return Fail(args[0] + " cannot be decrypted (damaged, or made with another key): " + e.what());
    }
    if (pretty) {
        try {
            auto j = nlohmann::ordered_json::parse(plain);
            // Assigned only once parsing and formatting have succeeded; if either throws, the
            // decrypted text is still whole and is printed, with exit code 0.
            plain = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        } catch (const std::exception& e) {
            std::cerr << "savetool: the decrypted text is not JSON (" << e.what() << "); printed as it is\n";
        }
    }
    std::cout << plain << "\n";
    return 0;
}

int Encode(std::vector<std::string> args) {
    bool blob = HasFlag(args, "--blob");
    bool raw = HasFlag(args, "--raw");
    auto kind = TakeOption(args, "--kind");
    if (args.size() != 2) return Fail(USAGE, 1);
    const std::string& in = args[0];
    const std::string& out = args[1];
    auto json = ReadInput(in);
    if (!json) return Fail("cannot read " + in);
    // Only the last path component counts: "old/progress.dat" gives progress, "progress.dat.bak"
    // gives save.
    if (!kind) kind = std::filesystem::path(out).filename() == "progress.dat" ? "progress" : "save";
    if (*kind != "save" && *kind != "progress") return Fail("--kind is save or progress, not " + *kind, 1);
    // Applies with --raw too, although the text is not looked at then.
    if (blob && *kind == "progress") return Fail("the cloud blob holds the save record only", 1);

    std::string plain = *json;
    // Reading into the record and writing it back puts the text in the game's own form; unknown
    // members are dropped on the way with a warning. With --raw neither parsing nor these checks
    // take place.
    if (!raw) {
        try {
            std::vector<std::string> warnings;
            if (*kind == "save") {
                auto record = SaveDataFromJson(*json, &warnings);
                if (!record) return Fail(in + " holds no record (empty or null)");
                plain = ToJson(*record);
            } else {
                auto store = ProgressStoreFromJson(*json, &warnings);
                if (!store) return Fail(in + " holds no record (empty or null)");
                plain = ToJson(*store);
            }
            // The game reads a damaged member as its default and goes on; a file mended by hand
            // should say what it means, so only members left out (which take their defaults as
            // the game documents) and members it does not know (ignored) pass.
            for (const auto& w : warnings)
                if (w.find(" lacks ") == std::string::npos && w.find(" holds unknown members ") == std::string::npos)
                    return Fail(
                        std::string(in).append(" is not a ").append(*kind).append(" record the game can read whole: ").append(w));
            // Reached only when every warning is of the two tolerated sorts, so these are shown
            // and the encoding goes on.
            for (const auto& w : warnings) std::cerr << "savetool: warning: " << w << "\n";
        } catch (const std::exception& e) {
            return Fail(in + " is not a " + *kind + " record the game can read: " + e.what());
        }
    }
    std::string cipherText = EncryptUtils::Encrypt(plain);
    std::string bytes = cipherText;
    // The reverse of the step in Decode: the blob is the cipher text with its Base64 layer
    // removed, so 4 characters become 3 bytes.
    if (blob) {
        auto decoded = Base64::Decode(cipherText);
        bytes.assign(decoded.bytes->begin(), decoded.bytes->end());
    }
    if (!Engine::FileSystem::WriteAllText(out, bytes)) return Fail("cannot write " + out);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    // Log lines go to standard error, so that decoded JSON on standard output can be redirected to
    // a file without them.
    Engine::Log::SetSink([](Engine::LogLevel, const std::string& line) { std::cerr << "savetool: " << line << "\n"; });
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << USAGE;
        return args.empty() ? 1 : 0;
    }
    std::string command = args[0];
    // Decode and Encode count their positional arguments, so the command word must be gone before
    // they run.
    args.erase(args.begin());
    if (command == "decode") return Decode(std::move(args));
    if (command == "encode") return Encode(std::move(args));
    return Fail("unknown command " + command + "\n" + USAGE, 1);
}
