// Twelve hidden labels under the runner's interface: more than the texts a busy second of
// cuts puts on screen at once, so a text is rarely taken back before it has faded.
#include "content/runner/MoneyPopupsContent.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/guidance/MoneyPopups.h"

namespace content {

void BuildMoneyPopups(eng::Engine& engine, RunnerLevel& runner, RunnerInterface& ui) {
    eng::SceneObject& holder = engine.CreateObject("MoneyPopups", ui.root);
    holder.AddComponent<eng::UiRect>().Stretch();
    auto& popups = holder.AddComponent<game::MoneyPopups>();
    popups.cam = runner.camera;
    popups.gainColor = eng::Color::Hex(0x34C759);
    popups.lossColor = eng::Color::Hex(0xE5484D);
    for (int i = 0; i < 12; ++i) {
        eng::SceneObject& o = engine.CreateObject("Popup" + std::to_string(i + 1), &holder);
        auto& rect = o.AddComponent<eng::UiRect>();
        rect.Pin(eng::Vec2(0.0f), eng::Vec2(0.0f), eng::Vec2(360.0f, 110.0f));
        rect.pivot = eng::Vec2(0.5f);   // the text's middle sits where the money changed
        auto& label = o.AddComponent<eng::Label>();
        label.style.fontSize = 76.0f;
        label.outlineColor = eng::Color::Hex(0x1F2937);
        label.outlineWidth = 3.0f;
        label.SetText("+1000");   // the buffers grow to the longest text before play
        o.SetActive(false);
        popups.labels.push_back(&label);
    }
}

}  // namespace content
