#pragma once
#include <string>

#include "engine/Component.h"

namespace Quillhaven::Crossword {

// What the game knows about itself: the store page the review buttons open.
class AppInfo : public Engine::Component {
public:
    // The build's store link unless the scene sets another.
    std::string storeUrl;

    // The main scene's one (the root object's), for the screens below the root object.
    static AppInfo* Instance();

    void Awake() override;
    std::string StoreUrl() const;
    // Opens the game's store page through the device's URL call.
    void RateApp();
};

}  // namespace Quillhaven::Crossword
