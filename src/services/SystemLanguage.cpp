/*
 * Turns a language name into a SystemLanguage value by its place in a fixed table. The device's
 * own language name takes the same path, and a name outside the table gives Unknown.
 */
#include "services/SystemLanguage.h"

#include <array>
#include <string_view>

#include "engine/PhoneToolkit.h"

namespace Quillhaven {

SystemLanguage SystemLanguageFromName(const std::string& name) {
    // The index becomes the enum value through the cast below, so the order here must match the
    // enum's: "English" sits at index 10 and yields the value 10.
    static constexpr std::array<std::string_view, 42> NAMES = {
        "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
        "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
        "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
        "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
        "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
        "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional"};
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<SystemLanguage>(i);
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceSystemLanguage() { return SystemLanguageFromName(Engine::Platform::Device().SystemLanguage()); }

}  // namespace Quillhaven
