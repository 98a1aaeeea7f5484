// The content server's side of a connection: raw request bytes (request line, headers, path) in,
// an answer out. Nothing outside the served folder may ever be answered.
#include <filesystem>
#include <fstream>
#include <string>

#include "ContentServer.h"
#include "FuzzSupport.h"

namespace {
Quillhaven::Tools::ContentServer* server = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    auto dir = std::filesystem::path(FuzzSupport::ScratchDataFolder());
    std::filesystem::create_directories(dir / "root/crossword");
    std::ofstream(dir / "root/crossword/20261231.txt") << "오로라\n극지방 하늘의 빛입니다.";
    std::ofstream(dir / "secret.txt") << "SECRET-OUTSIDE";
    std::error_code ec;
    std::filesystem::create_symlink(dir / "secret.txt", dir / "root/link.txt", ec);
    Quillhaven::Tools::ContentServerOptions o;
    o.root = (dir / "root").string();
    o.port = 0;
    o.fixedDate = "Thu, 31 Dec 2026 15:30:00 GMT";
    server = new Quillhaven::Tools::ContentServer(o);
    std::string error;
    if (!server->Bind(error)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string answer = server->AnswerRaw(std::string(FuzzSupport::AsText(data, size)));
    FuzzSupport::Check(answer.find("SECRET-OUTSIDE") == std::string::npos);
    return 0;
}
