// A tutorial half's pointing hand: gone as soon as the cut has been learnt (the stored stage
// reaches 2), so the uncut half's hand does not stay on screen into the real waves.
#pragma once

#include "engine/scene/Component.h"

namespace content {

class TaughtHint : public eng::Cloneable<TaughtHint> {
protected:
    void OnFrame(float dt) override;
};

}  // namespace content
