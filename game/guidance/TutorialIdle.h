// The idle world's hint: visible until the first room's couch stands, and never again after.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class TutorialIdle : public eng::Cloneable<TutorialIdle> {
protected:
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    bool reportedNoCouch_ = false;   // the missing "Couch" is logged once
};

}  // namespace game
