/*
 * Runs the base fade first, then plays or rewinds the gathered scale animations; the list is built
 * once, so animations added below the node after that first search are not driven.
 */
#include "framework/FadeAndScaleTweenScreen.h"

#include "engine/Node.h"

namespace Quillhaven::GameScreens {

void FadeAndScaleTweenScreen::Collect() {
    if (collected) return;
    collected = true;
    scaleTweenAnimations = GetNode()->GetComponentsInChildren<ScaleTweenAnimation>(true);
}

void FadeAndScaleTweenScreen::Enter(const ArgList& args) {
    FadeScreen::Enter(args);
    Collect();
    for (auto* a : scaleTweenAnimations) a->Play();
}

void FadeAndScaleTweenScreen::Exit(const ArgList& args) {
    FadeScreen::Exit(args);
    Collect();
    for (auto* a : scaleTweenAnimations) a->Rewind();
}

}  // namespace Quillhaven::GameScreens
