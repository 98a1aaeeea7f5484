#include "quiz/QuizTopBar.h"

#include "persistence/SaveMgr.h"

namespace Quillhaven::Crossword::QuizTopBar {

void SetActiveAll(bool /*active*/) {}

void SetActiveBackAndOption(bool /*active*/) {}

void PlayCoinFlyAnimation(Engine::Vector3 /*startPos*/, std::int32_t coin, std::int32_t /*division*/, bool save) {
    if (!save) return;
    Save::SaveMgr::Instance().AddCoin(coin);
    Save::SaveMgr::Instance().Save();
}

}  // namespace Quillhaven::Crossword::QuizTopBar
