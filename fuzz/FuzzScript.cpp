// The program's automation scripts (--script FILE): every line form, numbers and node paths.
#include <string>

#include "FuzzSupport.h"
#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Gridverse::ScriptRunner runner;
    std::string error;
    bool ok = runner.Parse(std::string(FuzzSupport::AsText(data, size)), "fuzz.script", error);
    // A refused script says which line and why.
    FuzzSupport::Check(ok || error.rfind("fuzz.script:", 0) == 0);
    return 0;
}
