// The boot scene's one step: hand the app to the level manager, which opens the stored
// level's scene at once (level 1's on a first launch).
#pragma once

#include "engine/scene/Component.h"

namespace content {

class BootStep : public eng::Cloneable<BootStep> {
public:
    // A level scene to open instead of the stored level's (a start scene chosen by flag or
    // address); -1 opens the stored level.
    int openInstead = -1;

protected:
    void OnStart() override;
};

}  // namespace content
