// BuyIdle2UIManager: its panel fields by the rows of its room's table.
#include "game/idle/BuyIdle2UIManager.h"

namespace game {

eng::Ref<eng::SceneObject>& BuyIdle2UIManager::Panel(std::size_t row) {
    // In the order of the table's rows.
    static constexpr eng::Ref<eng::SceneObject> BuyIdle2UIManager::*Fields[] = {
        &BuyIdle2UIManager::bedUI,
        &BuyIdle2UIManager::courtainUI,
        &BuyIdle2UIManager::lampUI,
        &BuyIdle2UIManager::plantUI,
        &BuyIdle2UIManager::tableUI,
        &BuyIdle2UIManager::pictureUI,
        &BuyIdle2UIManager::carpetUI,
    };
    static_assert(std::size(Fields) == Room2Table.pieces.size());
    return this->*Fields[row];
}

}  // namespace game
