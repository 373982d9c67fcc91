// Shows one named tutorial panel (a direct child of this object) at a time, for a given time.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"
#include "game/frame/Singleton.h"

namespace game {

class TutorialManager : public Singleton<TutorialManager> {
public:
    eng::Ref<eng::SceneObject> tutorial;   // the panel shown now; empty when none

    // Starts OpenTutorialByName as a timed routine on this manager.
    void OpenTutorial(std::string name, float remainingTime, float startingTime);
    // Closes the shown panel, waits startingTime seconds, shows the child called name for time
    // seconds, then closes whichever panel is shown. Routines may overlap: a newer one closes an
    // older one's panel at once, and the older one's end closes the newer panel early.
    eng::Routine OpenTutorialByName(std::string name, float time, float startingTime);
    // Hides the shown panel, if any.
    void CloseTutorial();
};

}  // namespace game
