// The runner's money templates made in code: the nine banknotes, the sliced note and the
// second-cut note the pools copy, and the opening bundle.
#pragma once

#include <array>

#include "engine/frame/Engine.h"
#include "engine/core/Math.h"
#include "game/frame/Denominations.h"

namespace content {

// Sizes shared by the note templates, in world units.
struct NoteSize {
    static constexpr float Width = 2.4f;
    static constexpr float Height = 1.2f;
    // The cut pieces widen to a local x scale of 20; they start narrower so the widening shows.
    static constexpr float PieceScale = 16.0f;
};

// A cut note is turned so that its forward axis points at the blade within the screen's plane.
// Its pieces lie in the note's own up-forward plane, so they face the camera whichever way
// the blade came: a piece's x (across the cut) runs along the note's forward, its y along
// the note's up and its face along the note's right.
eng::Quat CutPieceTurn();

struct MoneyTemplates {
    std::array<eng::SceneObject*, game::DenominationCount> banknotes{};   // in the table's order, "OneDollar" .. "ThousandDollar"
    eng::SceneObject* sliced = nullptr;             // "Sliced"
    eng::SceneObject* slicedTwo = nullptr;          // "SlicedMoneyTwo"
    eng::SceneObject* opening = nullptr;            // the spawner's opening object
};

// Makes the templates in the scene being built.
MoneyTemplates BuildMoneyTemplates(eng::Engine& engine);

}  // namespace content
