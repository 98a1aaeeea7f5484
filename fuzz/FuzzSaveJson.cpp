// The JSON inside save.dat, progress.dat and the cloud blob, as the save manager reads it. A record
// that reads must write back to the same record.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "persistence/SaveData.h"

using namespace Quillhaven::Crossword::Save;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = FuzzSupport::AsText(data, size);
    try {
        std::vector<std::string> warnings;
        if (auto record = SaveDataFromJson(text, &warnings)) {
            FuzzSupport::Check(record->coin >= 0);
            auto back = SaveDataFromJson(ToJson(*record));
            FuzzSupport::Check(back && back->SameAs(*record));
        }
    } catch (const std::exception&) {
    }
    try {
        if (auto store = ProgressStoreFromJson(text)) {
            auto back = ProgressStoreFromJson(ToJson(*store));
            FuzzSupport::Check(back && back->size() == store->size());
        }
    } catch (const std::exception&) {
    }
    return 0;
}
