// BuyIdle3UIManager: its panel fields by the rows of its room's table, and the clearing of all
// three rooms when the last room is complete.
#include "game/idle/BuyIdle3UIManager.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "game/idle/BuyAreaUIManager.h"
#include "game/idle/BuyIdle2UIManager.h"
#include "game/idle/RoomTables.h"
#include "game/frame/SettingsKeys.h"

namespace game {

eng::Ref<eng::SceneObject>& BuyIdle3UIManager::Panel(std::size_t row) {
    // In the order of the table's rows.
    static constexpr eng::Ref<eng::SceneObject> BuyIdle3UIManager::*Fields[] = {
        &BuyIdle3UIManager::tableUI,
        &BuyIdle3UIManager::courtainUI,
        &BuyIdle3UIManager::chairUI,
        &BuyIdle3UIManager::watchUI,
        &BuyIdle3UIManager::carpterUI,
        &BuyIdle3UIManager::shelfUI,
        &BuyIdle3UIManager::lampUI,
        &BuyIdle3UIManager::computerUI,
        &BuyIdle3UIManager::plantUI,
    };
    static_assert(std::size(Fields) == Room3Table.pieces.size());
    return this->*Fields[row];
}

void BuyIdle3UIManager::OnStart() {
    RoomManager::OnStart();
    eng::Engine& engine = GetEngine();
    buyAreaUIManager = engine.FindFirstObjectOfType<BuyAreaUIManager>();
    buyIdle2UIManager = engine.FindFirstObjectOfType<BuyIdle2UIManager>();
    // Their keys are cleared at completion in any case; only their counters need them.
    if (!buyAreaUIManager || !buyIdle2UIManager)
        eng::Log::Line("BuyIdle3UIManager on '%s': no manager of room %s in the scene; its keys are still cleared",
                       Owner().Path().c_str(), !buyAreaUIManager ? "1" : "2");
}

void BuyIdle3UIManager::FalseAllIdleArea() {
    eng::SettingsStore& store = GetEngine().Store();
    if (buyAreaUIManager) buyAreaUIManager->currentBoughtArea = 0;
    for (const RoomPiece& piece : Room1Table.pieces) store.SetInt(piece.key, 0);
    if (buyIdle2UIManager) buyIdle2UIManager->currentBoughtIdle2Area = 0;
    for (const RoomPiece& piece : Room2Table.pieces) store.SetInt(piece.key, 0);
    currentBoughtIdle3Area = 0;
    for (const RoomPiece& piece : Room3Table.pieces) store.SetInt(piece.key, 0);
}

}  // namespace game
