#pragma once
#include <string>

namespace Gridverse {

// The development scene shown until the game's own screens exist: the first map on the real
// board with the letter row, playable with the crossword core, a clue panel, a top bar and the
// day's word from the content server. Solved words and the music choice are kept in the
// player preferences.
struct DevSceneOptions {
    std::string contentUrl;
    std::string mapFile;  // "" = the first shipped map
};
void BuildDevScene(const DevSceneOptions& options);

}  // namespace Gridverse
