// The pictures of the room pieces on their purchase panels, drawn in code: each piece's
// silhouette in its own colours on a rounded pastel tile, so the panel reads before its text.
// Drawn once per piece and colour and shared.
#pragma once

#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace content::RoomPictures {

enum class Kind {
    Couch, Tv, WindowAndPicture, Carpet, Chairs, Lamp, Plant, Bed, Curtains, Table, Picture, Chair, Clock,
    Shelf, DeskLamp, Computer
};

// A 160 x 160 picture of kind in main (and accent) colours on a tile of tile colour.
std::shared_ptr<const eng::Image> Of(Kind kind, eng::Color main, eng::Color accent, eng::Color tile);
// The same on a pale tile of the room's colour: the picture a purchase panel shows.
std::shared_ptr<const eng::Image> OnPaleTile(Kind kind, eng::Color main, eng::Color accent, eng::Color roomColour);

}  // namespace content::RoomPictures
