// BuyAreaUIManager: its panel fields by the rows of its room's table.
#include "game/idle/BuyAreaUIManager.h"

namespace game {

eng::Ref<eng::SceneObject>& BuyAreaUIManager::Panel(std::size_t row) {
    // In the order of the table's rows.
    static constexpr eng::Ref<eng::SceneObject> BuyAreaUIManager::*Fields[] = {
        &BuyAreaUIManager::tvUI,
        &BuyAreaUIManager::windowsAndPictureUI,
        &BuyAreaUIManager::carpetUI,
        &BuyAreaUIManager::chairRightUI,
        &BuyAreaUIManager::couchUI,
        &BuyAreaUIManager::lampUI,
        &BuyAreaUIManager::plantUI,
    };
    static_assert(std::size(Fields) == Room1Table.pieces.size());
    return this->*Fields[row];
}

}  // namespace game
