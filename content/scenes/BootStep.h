// The boot scene's one step until the level flow takes over: load the first level at once.
#pragma once

#include "engine/core/Component.h"

namespace content {

class BootStep : public eng::Cloneable<BootStep> {
public:
    int firstLevelIndex = 1;   // build index of the first level scene

protected:
    void OnStart() override;
};

}  // namespace content
