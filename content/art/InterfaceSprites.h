// Pictures of the runner's interface drawn in code: the note icon of the money counters, the
// bank's icon, the hand of the hints, and the pointer's arrow and sign. Each is drawn once and shared.
#pragma once

#include <memory>

#include "engine/render/Image.h"

namespace content::InterfaceSprites {

std::shared_ptr<const eng::Image> NoteIcon();   // a green banknote with a light centre oval
std::shared_ptr<const eng::Image> BankIcon();   // a white bank front (roof, four columns, steps), gold outline
std::shared_ptr<const eng::Image> Hand();       // a white pointing hand with a dark outline, finger up
std::shared_ptr<const eng::Image> Arrow();      // a white arrow pointing right (+x), dark outline
std::shared_ptr<const eng::Image> Sign();       // a round marker with a downward tip
std::shared_ptr<const eng::Image> Speaker(bool on);   // a dark speaker, with sound waves or a red cross
// A white glow along the four edges fading to clear inside, for a nine-sliced flash at the
// screen's edge: slice it at EdgeGlowBorder and its middle stretches clear.
std::shared_ptr<const eng::Image> EdgeGlow();
constexpr float EdgeGlowBorder = 31.0f;

}  // namespace content::InterfaceSprites
