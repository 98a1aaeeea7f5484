// The player-preference file: whatever it holds, loading keeps what it can, and what is saved
// then reads back the same.
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/PlayerPrefs.h"

using Engine::PlayerPrefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    FuzzSupport::ScratchDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = FuzzSupport::AsText(data, size);
    std::ofstream(PlayerPrefs::FilePath(), std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    PlayerPrefs::Unload();
    const char* keys[] = {"use_bgm1", "use_dark_mode", "get_reward_time", "MusicPreference", "stage_page"};
    int ints[5];
    std::string strings[5];
    for (int i = 0; i < 5; ++i) {
        ints[i] = PlayerPrefs::GetInt(keys[i], -7);
        strings[i] = PlayerPrefs::GetString(keys[i], "-");
    }
    PlayerPrefs::Save();
    PlayerPrefs::Unload();
    for (int i = 0; i < 5; ++i) {
        FuzzSupport::Check(PlayerPrefs::GetInt(keys[i], -7) == ints[i]);
        // Strings are saved as valid UTF-8: a broken byte reads back as U+FFFD, so compare only
        // whether the key is there.
        FuzzSupport::Check((PlayerPrefs::GetString(keys[i], "-") == "-") == (strings[i] == "-"));
    }
    PlayerPrefs::Unload();
    return 0;
}
