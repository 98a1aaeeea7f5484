// The server's Date header, as the daily popup reads today's date from it.
#include <string>

#include "FuzzSupport.h"
#include "daily/DailyCommonsense.h"

using namespace Quillhaven::Crossword;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto header = FuzzSupport::AsText(data, size);
    // A header that yields no time is a valid outcome, so nothing is checked for it.
    if (auto time = DailyFile::ParseHttpDate(header)) {
        std::string day = DailyFile::FormatDay(*time);
        // Eight digits hold a four-digit year, month and day, so an accepted year of 10000 would
        // stop here.
        FuzzSupport::Check(day.size() == 8);
        for (char c : day) FuzzSupport::Check(c >= '0' && c <= '9');
        // Eight digits plus two slashes make ten.
        FuzzSupport::Check(DailyFile::DayWithSlashes(day).size() == 10);
    }
    return 0;
}
