// The interface kit's widgets.
#include "content/kit/Widgets.h"

#include "content/kit/Palette.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShapes.h"

namespace content::kit {

eng::Canvas& ScreenCanvas(eng::SceneObject& o, int sortOrder) {
    eng::Canvas& canvas = o.AddComponent<eng::Canvas>();
    canvas.expand = true;
    canvas.sortOrder = sortOrder;
    return canvas;
}

// The child comes without a rectangle: whoever lays it out adds one, as Stretched and Pinned do.
eng::SceneObject& Child(eng::Engine& engine, const char* name, eng::SceneObject& parent) {
    return engine.CreateObject(name, &parent);
}

eng::SceneObject& Stretched(eng::Engine& engine, const char* name, eng::SceneObject& parent) {
    eng::SceneObject& o = Child(engine, name, parent);
    o.AddComponent<eng::UiRect>().Stretch();
    return o;
}

// Adds a new rectangle rather than looking for one, so o should be fresh from Child, not from
// Stretched, which has already given its object one.
eng::UiRect& Pinned(eng::SceneObject& o, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
    eng::UiRect& rect = o.AddComponent<eng::UiRect>();
    rect.Pin(anchor, position, size);
    return rect;
}

// Hands back the same rectangle, so the call can wrap Pinned or Shadow where the rectangle is
// made.
eng::UiRect& InSafeArea(eng::UiRect& rect) {
    rect.inSafeArea = true;
    return rect;
}

eng::SceneObject& Pinned(eng::Engine& engine, const char* name, eng::SceneObject& parent, eng::Vec2 anchor,
                         eng::Vec2 position, eng::Vec2 size) {
    eng::SceneObject& o = Child(engine, name, parent);
    Pinned(o, anchor, position, size);
    return o;
}

eng::UiImage& RoundedPanel(eng::SceneObject& o, eng::Color color, bool takesTouches, int radius) {
    eng::UiImage& image = o.AddComponent<eng::UiImage>();
    image.sprite = eng::UiShapes::RoundedRect(radius);
    image.type = eng::ImageType::Sliced;
    // One pixel more than the radius keeps the whole curve in the unstretched corners: 29 for the
    // default radius of 28.
    image.sliceBorder = static_cast<float>(radius + 1);
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

eng::UiImage& Fill(eng::SceneObject& o, eng::Color color, bool takesTouches) {
    // No sprite is set: the rectangle shows color alone, and a clear color still leaves a touch
    // catcher.
    eng::UiImage& image = o.AddComponent<eng::UiImage>();
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

eng::UiImage& Picture(eng::SceneObject& o, std::shared_ptr<const eng::Image> sprite) {
    eng::UiImage& image = o.AddComponent<eng::UiImage>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

eng::UiRect& Shadow(eng::Engine& engine, eng::SceneObject& parent, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
    constexpr int blur = 16;
    eng::SceneObject& o = Child(engine, "Shadow", parent);
    // The sprite's soft edge needs room beyond the panel, so the rectangle grows by twice the
    // blur: a 900 x 480 panel gets a 932 x 512 shadow, set 10 pixels lower.
    eng::UiRect& rect = Pinned(o, anchor, position + eng::Vec2(0.0f, -10.0f), size + eng::Vec2(2.0f * blur));
    eng::UiImage& image = Picture(o, eng::UiShapes::SoftShadow(PanelRadius, blur));
    image.type = eng::ImageType::Sliced;
    // The corner and its fade together, 28 + 16 = 44, stay unstretched. Both follow PanelRadius,
    // so the shadow suits panels that keep the default radius.
    image.sliceBorder = PanelRadius + blur;
    image.color = eng::Color(1.0f, 1.0f, 1.0f, 0.35f);
    return rect;
}

namespace {

eng::Label& Text(eng::SceneObject& o, const char* text, float size, eng::TextAlign align, eng::Color color,
                 float outlineWidth) {
    eng::Label& label = o.AddComponent<eng::Label>();
    label.SetText(text);
    label.style.fontSize = size;
    label.style.alignment = align;
    label.style.wrap = false;
    label.color = color;
    label.outlineColor = Palette::Dark;
    label.outlineWidth = outlineWidth;
    return label;
}

}  // namespace

eng::Label& OutlinedText(eng::SceneObject& o, const char* text, float size, eng::TextAlign align) {
    // The outline grows with the text only above size 65: size 72 gets 7.2 pixels, size 56 the
    // minimum of 6.5.
    return Text(o, text, size, align, Palette::White, OutlineFor(size));
}

eng::Label& DarkText(eng::SceneObject& o, const char* text, float size, eng::TextAlign align) {
    return Text(o, text, size, align, Palette::Dark, 0.0f);
}

eng::Label& PlatedText(eng::Engine& engine, eng::SceneObject& parent, const char* name, const char* text, float size,
                       eng::Vec2 anchor, eng::Vec2 position) {
    eng::TextStyle style;
    style.fontSize = size;
    style.wrap = false;
    // Measured with the size and the no-wrap setting that Text gives the label below; if the two
    // differ, the plate no longer fits. The plate is sized once, here, so a longer text set on the
    // label later does not widen it.
    const eng::Vec2 measured = eng::TextLayout::Measure(eng::Font::Default(), text, style);
    // At size 72 the plate is 79.2 pixels wider than the text, about 40 on each side of the
    // centred line, and 115.2 high, which is room for one line.
    const eng::Vec2 plate(measured.x + size * 1.1f, size * 1.6f);
    eng::SceneObject& o = Pinned(engine, name, parent, anchor, position, plate);
    RoundedPanel(o, PlateColor, false, static_cast<int>(size * 0.5f));
    // The label returned sits on the stretched child; to move or hide the whole hint, act on its
    // parent, the plate.
    return OutlinedText(Stretched(engine, "Text", o), text, size);
}

eng::Button& GreenButton(eng::Engine& engine, eng::SceneObject& parent, const char* name, const char* text,
                         eng::Vec2 anchor, eng::Vec2 position) {
    eng::SceneObject& o = Pinned(engine, name, parent, anchor, position, ButtonSize);
    // The panel takes the touches for the button, and its size is that of the object, so the whole
    // of ButtonSize can be pressed.
    RoundedPanel(o, Palette::White, true);   // white, so the button's colours tint it exactly
    eng::Button& button = o.AddComponent<eng::Button>();
    button.colors.normal = Palette::Green;
    button.colors.highlighted = Palette::GreenLight;
    button.colors.pressed = Palette::GreenDark;
    button.colors.disabled = Palette::Grey;
    OutlinedText(Stretched(engine, "Text", o), text, 64.0f);
    return button;
}

}  // namespace content::kit
