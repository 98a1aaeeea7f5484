// The save files and the cloud blob whole: the first byte picks save.dat, progress.dat or the cloud
// blob, the rest is the file. Decrypting, the size cap, the fallbacks and the kept copies all run
// as in the game; whatever the file, the record in memory is sane and a save writes a file that
// reads back.
#include <fstream>

#include "FuzzSupport.h"
#include "persistence/Base64.h"
#include "persistence/EncryptUtils.h"
#include "persistence/SaveData.h"
#include "persistence/SaveMgr.h"

using namespace Quillhaven;
using namespace Quillhaven::Crossword::Save;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    FuzzSupport::ScratchDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    auto file = FuzzSupport::AsText(data + 1, size - 1);
    SaveMgr& mgr = SaveMgr::Instance();
    switch (data[0] % 3) {
        case 0:
        case 1: {
            const std::string path = data[0] % 3 == 0 ? mgr.FilePath() : mgr.ProgressFilePath();
            std::ofstream(path, std::ios::binary | std::ios::trunc).write(file.data(), static_cast<std::streamsize>(file.size()));
            mgr.Unload();
            mgr.Load(false, nullptr);
            FuzzSupport::Check(mgr.GetCoin() >= 0 && mgr.progressDatas != nullptr);
            // Every few inputs, a save over the file: it must read back as written.
            if ((data[0] & 0x30) == 0) {
                mgr.Save();
                mgr.SaveProgressData();
                auto coin = mgr.GetCoin();
                auto entries = mgr.progressDatas->size();
                mgr.Unload();
                mgr.Load(false, nullptr);
                FuzzSupport::Check(mgr.GetCoin() == coin && mgr.progressDatas->size() == entries);
            }
            break;
        }
        default: {
            // The cloud blob: the envelope as raw bytes.
            try {
                std::vector<std::string> warnings;
                auto record = SaveDataFromJson(EncryptUtils::Decrypt(Base64::Encode(file)), &warnings);
                if (record) FuzzSupport::Check(record->coin >= 0);
            } catch (const std::exception&) {
            }
            break;
        }
    }
    return 0;
}
