// LevelCompleteSummary: filled once, as the screen shows.
#include "game/frame/LevelCompleteSummary.h"

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/frame/GManager.h"
#include "game/idle/BuyAreaUIManager.h"
#include "game/idle/BuyIdle2UIManager.h"
#include "game/idle/BuyIdle3UIManager.h"

namespace game {

// Goes by which room object is active, not by whichIdle, testing idle1 first. The result is null
// without a controller, with no active room, or when the scene lacks that room's manager, so
// callers must check it.
RoomManager* LevelCompleteSummary::Room() const {
    const GManager* run = gManager.Get();
    if (!run) return nullptr;
    eng::Engine& engine = const_cast<LevelCompleteSummary*>(this)->GetEngine();
    // The room shown is the one of this level: a finished room records the next one, but the
    // scene keeps showing its own.
    const auto shown = [](const eng::Ref<eng::SceneObject>& room) { return room && room->IsActiveSelf(); };
    if (shown(run->idle1)) return engine.FindFirstObjectOfType<BuyAreaUIManager>();
    if (shown(run->idle2)) return engine.FindFirstObjectOfType<BuyIdle2UIManager>();
    if (shown(run->idle3)) return engine.FindFirstObjectOfType<BuyIdle3UIManager>();
    return nullptr;
}

bool LevelCompleteSummary::WonByRoom() const {
    const RoomManager* room = Room();
    return room && room->fullOpen;
}

void LevelCompleteSummary::OnEnable() {
    // Must come before Fill, which reaches both the room and the banked sum through gManager.
    if (!gManager) gManager = GetEngine().FindFirstObjectOfType<GManager>();
    Fill();
}

void LevelCompleteSummary::Fill() {
    const bool byRoom = WonByRoom();
    if (eng::Label* t = title.Get()) {
        t->SetText(byRoom ? Praise : Complete);
        t->style.fontSize = byRoom ? praiseSize : plainSize;
        if (auto* rect = t->Owner().GetComponent<eng::UiRect>()) {
            // The laid-out height is read once, before the first move. Read again after a plain
            // fill, it would sink the title by plainDrop each time: from 100 to 40, then to -20.
            // With the saved 100, a plain fill gives 40 however often it runs.
            if (!placed_) titleY_ = rect->anchoredPosition.y;
            placed_ = true;
            rect->anchoredPosition.y = byRoom ? titleY_ : titleY_ - plainDrop;
        }
    }
    if (subtitle) subtitle->Owner().SetActive(byRoom);
    if (veil) veil->color.a = byRoom ? RoomVeilAlpha : plainVeilAlpha;
    if (eng::Label* earned = earnedText.Get()) {
        const GManager* run = gManager.Get();
        // The sum includes what the transfer still owes, so a screen shown mid-transfer with 300
        // moved and 200 left already reads +500. Without a controller it reads +0.
        earned->SetTextFormat("+%.0f TO THE BANK", run ? static_cast<double>(run->BankedThisLevel()) : 0.0);
    }
    if (eng::Label* progress = roomText.Get()) {
        const RoomManager* room = Room();
        // With no room to count, the whole line is hidden instead of keeping its old text.
        progress->Owner().SetActive(room != nullptr);
        if (room)
            progress->SetTextFormat("ROOM %d: %d/%d PIECES", static_cast<int>(room->Table().room),
                                    static_cast<int>(room->PiecesShown()), static_cast<int>(room->Table().pieces.size()));
    }
}

}  // namespace game
