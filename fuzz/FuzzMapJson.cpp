// A map document as the catalogue reads it: the reader, then the checker over what it read.
#include "FuzzSupport.h"
#include "wordplay/CrosswordMap.h"
#include "wordplay/CrosswordMapValidator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = FuzzSupport::AsText(data, size);
    Quillhaven::Crossword::CrosswordMap parsed;
    auto faults = Quillhaven::Crossword::ValidateCrosswordMap(text, "fuzz.json", &parsed);
    // A map the checker passes must be one play can lay out: every letter on the 10 x 9 board.
    if (faults.empty()) {
        FuzzSupport::Check(!parsed.wordDatas.empty());
        for (const auto& w : parsed.wordDatas) {
            FuzzSupport::Check(w != nullptr);
            FuzzSupport::Check(w->x >= 0 && w->x < 10 && w->y >= 0 && w->y < 9);
        }
    }
    Quillhaven::Crossword::JoinFaults(faults);
    return 0;
}
