// A daily file's body as the content server sends it: split into word and explanation, each
// cleaned and capped.
#include <string>

#include "FuzzSupport.h"
#include "daily/DailyCommonsense.h"
#include "engine/TextMetrics.h"

using namespace Quillhaven::Crossword;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

namespace {
// Shown text: valid UTF-8 (re-encoding changes nothing) without control characters but LF.
bool Showable(const std::string& s, bool lineBreaks) {
    if (Engine::ToValidUtf8(s) != s) return false;
    for (char32_t c : Engine::DecodeUtf8(s)) {
        if (c == '\n' && lineBreaks) continue;
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto body = FuzzSupport::AsText(data, size);
    std::string word, meaning, reason;
    if (DailyFile::Parse(body, word, meaning, &reason)) {
        FuzzSupport::Check(Showable(word, false));
        FuzzSupport::Check(Showable(meaning, true));
        FuzzSupport::Check(Engine::DecodeUtf8(word).size() <= DailyFile::MAX_WORD_LETTERS);
        FuzzSupport::Check(meaning.size() <= DailyFile::MAX_MEANING_BYTES + 16);
    } else {
        FuzzSupport::Check(!reason.empty());
    }
    std::string once = DailyFile::CleanText(body, true);
    FuzzSupport::Check(DailyFile::CleanText(once, true) == once);
    return 0;
}
