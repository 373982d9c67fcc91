// The game's layer matrix.
#include "content/kit/PhysicsLayers.h"

#include "engine/frame/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace content::PhysicsLayers {

namespace {

struct Ignored {
    int a, b;
};

// Pairs no component listens to: a banknote reacts to the blade only, a zone to the character
// only, the blade to notes and pieces only.
constexpr Ignored IgnoredPairs[] = {
    {Note, Note},  {Note, Piece},  {Note, Table},  {Note, Character},  {Note, Zone},
    {Blade, Blade}, {Blade, Table}, {Blade, Character}, {Blade, Zone},
    {Zone, Zone},  {Zone, Piece},  {Zone, Table},
};

}  // namespace

void SetUp(eng::Engine& engine) {
    eng::PhysicsWorld* world = engine.Find<eng::PhysicsWorld>();
    if (!world) return;
    for (const Ignored& pair : IgnoredPairs) world->SetLayerPair(pair.a, pair.b, eng::LayerPair::Ignore);
}

}  // namespace content::PhysicsLayers
