// Twelve hidden labels under the runner's interface for the gains, more than the texts a busy
// second of cuts puts on screen at once, three for the losses over them, and the red glow a
// loss flashes along the screen's edge.
#include "content/runner/MoneyPopupsContent.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "content/art/InterfaceSprites.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/guidance/MoneyPopups.h"

namespace content {

void BuildMoneyPopups(eng::Engine& engine, RunnerLevel& runner, RunnerInterface& ui) {
    eng::SceneObject& holder = engine.CreateObject("MoneyPopups", ui.root);
    holder.AddComponent<eng::UiRect>().Stretch();
    auto& popups = holder.AddComponent<game::MoneyPopups>();
    popups.cam = runner.camera;
    popups.gainColor = eng::Color::Hex(0x34C759);
    popups.lossColor = eng::Color::Hex(0xFF5F5F);   // a red light enough to read at 5:1 on its dark outline
    // The gains first, then the losses (drawn over them), then the edge's flash over all.
    auto label = [&](const std::string& name, const char* longest) -> eng::Label& {
        eng::SceneObject& o = engine.CreateObject(name, &holder);
        auto& rect = o.AddComponent<eng::UiRect>();
        rect.Pin(eng::Vec2(0.0f), eng::Vec2(0.0f), eng::Vec2(360.0f, 110.0f));
        rect.pivot = eng::Vec2(0.5f);   // the text's middle sits where the money changed
        auto& text = o.AddComponent<eng::Label>();
        text.style.fontSize = 76.0f;
        text.outlineColor = eng::Color::Hex(0x1F2937);
        text.outlineWidth = 6.0f;
        text.SetText(longest);   // the buffers grow to the longest text before play
        o.SetActive(false);
        return text;
    };
    for (int i = 0; i < 12; ++i) popups.labels.push_back(&label("Popup" + std::to_string(i + 1), "+1000000"));
    for (int i = 0; i < 3; ++i) popups.lossLabels.push_back(&label("LossPopup" + std::to_string(i + 1), "-1000000"));
    if (eng::SceneObject* combo = ui.root->FindChild("ComboUI")) popups.keepClear = combo->GetComponent<eng::UiRect>();

    eng::SceneObject& flash = engine.CreateObject("EdgeFlash", &holder);
    flash.AddComponent<eng::UiRect>().Stretch();
    auto& glow = flash.AddComponent<eng::UiImage>();
    glow.sprite = InterfaceSprites::EdgeGlow();
    glow.type = eng::ImageType::Sliced;
    glow.sliceBorder = InterfaceSprites::EdgeGlowBorder;
    glow.sliceScale = 4.0f;   // about a ninth of the screen's width deep
    glow.color = eng::Color::Hex(0xE5484D, 0.0f);
    glow.raycastTarget = false;
    flash.SetActive(false);
    popups.edgeFlash = &glow;
}

}  // namespace content
