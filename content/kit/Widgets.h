// The interface kit every builder lays its screens out with, on the 1080 x 1920 reference
// canvas: pinned rectangles, white rounded panels with their soft shadow, the two kinds of
// text (white with a dark outline on colour, dark on white) and the green button. A panel is
// a few lines of these; a look changed here changes it on every screen.
#pragma once

#include <memory>

#include "engine/frame/Engine.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/ui/TextLayout.h"

namespace eng {
class Button;
class Canvas;
class Label;
class UiImage;
class UiRect;
}  // namespace eng

namespace content::kit {

constexpr float SafeMargin = 48.0f;   // the gap from the screen's sides; the top and bottom keep the safe area
constexpr int PanelRadius = 28;       // the corner of every white panel and button
constexpr eng::Vec2 ButtonSize{640.0f, 170.0f};
constexpr float TopBarHeight = 124.0f;   // the counters and level pill along the top, under the margin
// The top bar with what hangs under it (the sound switch at the left, the goal at the right),
// from the safe area's top: the world's signs keep below it.
constexpr float TopControlsHeight = TopBarHeight + 20.0f + 60.0f + 80.0f + 16.0f;
constexpr int OfferSortOrder = 45;    // a modal offer: over the runner's interface (40) and the idle world's
constexpr int CoverSortOrder = 100;   // a loading screen: drawn over every other canvas

// The canvas of an interface root on o: laid out on the reference canvas, which stays whole on
// every screen shape (a tall phone gains height, a tablet width), so nothing laid out across
// 1080 ever overlaps. Higher sortOrder draws on top.
eng::Canvas& ScreenCanvas(eng::SceneObject& o, int sortOrder);

// A child object named name under parent.
eng::SceneObject& Child(eng::Engine& engine, const char* name, eng::SceneObject& parent);
// A child that fills its parent's rectangle.
eng::SceneObject& Stretched(eng::Engine& engine, const char* name, eng::SceneObject& parent);
// Gives o a rectangle of size reference pixels whose pivot sits at position from anchor
// (fractions of the parent's rectangle).
eng::UiRect& Pinned(eng::SceneObject& o, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size);
// Lays rect out inside the screen's safe area (under a notch, above a home bar): its anchors
// measure the parent's rectangle less what the screen's edges hide, at least 48 reference
// pixels at the top and bottom.
eng::UiRect& InSafeArea(eng::UiRect& rect);
// The same on a new child named name.
eng::SceneObject& Pinned(eng::Engine& engine, const char* name, eng::SceneObject& parent, eng::Vec2 anchor,
                         eng::Vec2 position, eng::Vec2 size);

// A nine-sliced rounded rectangle of colour on o; takesTouches makes it catch touches.
eng::UiImage& RoundedPanel(eng::SceneObject& o, eng::Color color, bool takesTouches, int radius = PanelRadius);
// A plain rectangle of colour on o (screens, dimmers, touch catchers).
eng::UiImage& Fill(eng::SceneObject& o, eng::Color color, bool takesTouches);
// A picture on o that lets touches through.
eng::UiImage& Picture(eng::SceneObject& o, std::shared_ptr<const eng::Image> sprite);
// The soft drop shadow of a panel pinned at (anchor, position, size), as a child of parent
// made before the panel so it draws under it.
eng::UiRect& Shadow(eng::Engine& engine, eng::SceneObject& parent, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size);

// The dark outline around white text of that size, reference pixels: wide enough that what
// lies right around the glyphs is the outline, two pixels even on the smallest phones, so the
// text reads at 4.5:1 or better on a pale sky or a light button alike.
constexpr float OutlineFor(float size) { return size * 0.1f > 6.5f ? size * 0.1f : 6.5f; }

// White bold text with a dark outline, for coloured backgrounds. One line: it does not wrap.
eng::Label& OutlinedText(eng::SceneObject& o, const char* text, float size,
                         eng::TextAlign align = eng::TextAlign::Center);
// Dark bold text, for white panels. One line: it does not wrap.
eng::Label& DarkText(eng::SceneObject& o, const char* text, float size, eng::TextAlign align = eng::TextAlign::Center);

// A hint's text on its own dark see-through plate, pinned as a child named name under parent:
// the plate fits the text with a margin around it, so white text reads over a light sky or a
// busy room. The label is on the plate's child "Text".
eng::Label& PlatedText(eng::Engine& engine, eng::SceneObject& parent, const char* name, const char* text, float size,
                       eng::Vec2 anchor, eng::Vec2 position);
constexpr eng::Color PlateColor{0.122f, 0.161f, 0.216f, 0.7f};   // the outline's dark, mostly opaque

// The primary button: a green rounded button of ButtonSize with its text in "Text", pinned
// as a child named name under parent.
eng::Button& GreenButton(eng::Engine& engine, eng::SceneObject& parent, const char* name, const char* text,
                         eng::Vec2 anchor, eng::Vec2 position);

}  // namespace content::kit
