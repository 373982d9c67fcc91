// The game's collision layers, and what each does about the others: written once, set by the
// builders on the colliders and the mover they make, and given to the physics world by the
// level scene.
#pragma once

namespace eng {
class Engine;
}

namespace content::PhysicsLayers {

// Layer 0 holds everything else (the tutorial's banknote and halves, the idle world's walls
// and furniture, the demos), and meets every layer.
constexpr int Table = 1;       // the runner's table, where the pile lies
constexpr int Note = 2;        // banknotes, tax notes and bombs in flight: triggers only
constexpr int Piece = 3;       // cut pieces, in the air and in the pile
constexpr int Blade = 4;       // the finger's blade and the banknotes' hint hands: triggers only
constexpr int Character = 5;   // the idle world's character (a mover)
constexpr int Zone = 6;        // the idle world's pay zones, pick-ups and the ball shelf's area: triggers only

// Gives the engine's physics world (if it has one) the game's matrix. Only pairs with a trigger
// or a mover on one side are turned off, and only to Ignore: their contacts were heard by
// nobody, and Bullet's own work (so the order in which it solves the pile) stays as it was,
// which keeps every recorded run playing as before.
void SetUp(eng::Engine& engine);

}  // namespace content::PhysicsLayers
