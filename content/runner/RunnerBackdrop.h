// What stands behind the runner's play area and on its table, apart from the colours: a
// backdrop of shapes far behind the notes' plane and a few props at the table's back corners.
// Only drawn: nothing here has a collider, so the notes and the pile never touch it.
#pragma once

#include "engine/frame/Engine.h"
#include "engine/render/Color.h"

namespace content {

enum class Backdrop { Sky, Clouds, Hills, Skyline, Night, Sunset, Sea };
enum class TableProps { None, Mug, Plant, Lamp, Coins };

// Builds the backdrop under root; tint is the scene's far colour, which the shapes are
// shaded from.
void BuildBackdrop(eng::Engine& engine, eng::SceneObject& root, Backdrop backdrop, eng::Color tint);
// Puts the props on the table's back edge, at its top (y), clear of where the pile lies.
void BuildTableProps(eng::Engine& engine, eng::SceneObject& root, TableProps props, float tableTop);

}  // namespace content
