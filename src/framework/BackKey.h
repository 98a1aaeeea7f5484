#pragma once

namespace Quillhaven {

// One press of the device back key. The top popup takes it; only with no popup open does the
// current screen's Escape run, and only while the top bar shows its back button (hidden on the
// loading, clear and quiz result screens). Returns true when something took the key.
bool HandleBackKey(bool backButtonShown);

}  // namespace Quillhaven
