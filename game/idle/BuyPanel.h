// What the three rooms' purchase panels share. A panel, named after its piece, is a button with
// the piece's picture and price; a tap buys the piece when the bank covers the price: the price
// is paid, the purchase stored under the room's prefix + the panel's name, the model shown, the
// spot's sign hidden, the panel closed and the room manager's count raised. BuyAreaUI,
// BuyIdle2UI and BuyIdle3UI name the room manager and the bought flag.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

class RoomManager;
struct RoomPiece;
struct RoomTable;

class BuyPanel : public eng::Component {
public:
    eng::Ref<eng::Button> button;        // the panel's own button
    eng::Ref<eng::Label> moneyAmount;    // the child "MoneyAmount": the price
    int32_t needMoney = 0;               // the piece's price (scene data)

    // The button's click: buys when the bank covers the price, else plays the failure haptic.
    void SetMoneyNewArea();
    // Completes a purchase that has been paid.
    void BuyObject();

protected:
    void OnCreate() override;
    void OnStart() override;
    virtual const RoomTable& Table() const = 0;
    virtual RoomManager* FindManager() = 0;
    virtual RoomManager* Manager() const = 0;
    // The bought flag under the room's own name.
    virtual int32_t& IsBoughtFlag() = 0;
    // The log line of a purchase: room 1 names the panel, rooms 2 and 3 give the number alone.
    virtual void LogPurchase(int32_t stored) const;
    // Room 3's table brings out the spots standing on it.
    virtual void AfterModelShown(const RoomPiece& piece, eng::SceneObject& spot) {
        (void)piece;
        (void)spot;
    }
};

}  // namespace game
