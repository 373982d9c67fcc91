// TutorialManager: the timed showing of one panel.
#include "game/guidance/TutorialManager.h"

#include "engine/core/Log.h"

namespace game {

// Runs each request as a routine that shares one panel reference with the others, which is why a
// later request can close an earlier one's panel.
void TutorialManager::OpenTutorial(std::string name, float remainingTime, float startingTime) {
    StartRoutine(OpenTutorialByName(std::move(name), remainingTime, startingTime));
}

eng::Routine TutorialManager::OpenTutorialByName(std::string name, float time, float startingTime) {
    CloseTutorial();
    co_await eng::WaitSeconds(startingTime);
    eng::SceneObject* panel = nullptr;
    // Takes the first direct child with this name; deeper ones are not searched.
    for (std::size_t i = 0; i < Owner().ChildCount() && !panel; ++i)
        if (Owner().Child(i).Name() == name) panel = &Owner().Child(i);
    if (!panel) {
        eng::Log::Line("TutorialManager on %s: no tutorial panel \"%s\"", Owner().Path().c_str(), name.c_str());
        co_return;
    }
    // Set only after the delay, so a CloseTutorial call during the wait does not cancel this
    // showing.
    tutorial = panel;
    panel->SetActive(true);
    co_await eng::WaitSeconds(time);
    CloseTutorial();
}

void TutorialManager::CloseTutorial() {
    if (eng::SceneObject* panel = tutorial.Get()) panel->SetActive(false);
    tutorial.Reset();
}

}  // namespace game
