// The pile's bound, shared by both kinds of cut piece: the pile holds at most 89 pieces for
// good; the 90th entry and every later one turns into a trigger 3 s after it starts and falls
// through the floor. A piece that falls below the play area is retired.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"

namespace eng {
class BoxCollider;
}

namespace game {

class GManager;

namespace PileBorder {

constexpr std::size_t Bound = 90;        // entries from this count on drop out
constexpr float DropOutDelay = 3.0f;     // seconds after the piece starts
// World y below which a piece has left the play area for good: far under the table and the
// lowest edge of the view, where nothing comes back from.
constexpr float FallLimit = -40.0f;
constexpr float FallCheckInterval = 0.5f;   // seconds between looks at a piece's height
// Entries the list keeps as they are, empty ones too, when it is full and makes room: far more
// than the bound and than the entries a bomb's removal can reach in its 5 s, 0.1 s apart.
constexpr std::size_t KeptEntries = 256;

// Takes a piece out of play for good, as far as anything else can tell: hidden, out of the
// physics world, every reference to it empty (its pile entry too, which still counts). The
// object itself stays, so that its cut note can be restored and handed out again.
void Retire(eng::SceneObject& piece);
// Whether the piece was retired (or is inactive for another reason).
inline bool IsRetired(const eng::SceneObject& piece) { return !piece.IsActiveSelf(); }

// Appends piece to the pile; a piece that makes the pile Bound or longer drops out later, and
// any piece is retired once it is below FallLimit. Runs as long as the piece lives. A full list
// makes room first by forgetting empty entries past the first KeptEntries: the list is then
// still far past the bound, so what the count decides (a new piece drops out, a bomb's removal
// never reaches the end) is as before, and a long run of cuts between bombs never allocates.
eng::Routine Join(GManager& gManager, eng::SceneObject& piece, eng::Ref<eng::BoxCollider> collider);

}  // namespace PileBorder
}  // namespace game
