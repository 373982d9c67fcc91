// What the three rooms' builders share: a buy spot with its sign, button and hidden model, a
// purchase panel with its picture, price, buy button and close button, and the room's own
// canvas for the panels. Each room's file lists its pieces (where they stand, their price and
// look) against the room's table and hands them to BuildRoom.
#pragma once

#include <memory>
#include <span>

#include "content/art/RoomPictures.h"
#include "engine/frame/Engine.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "game/idle/RoomManager.h"
#include "game/idle/RoomTables.h"

namespace game {
class GManager;
}

namespace content {

struct RoomPieceLook;
// Builds a piece's parts from its two colours: the shared models' own form.
using TwoColourParts = void (*)(eng::Engine&, eng::SceneObject&, eng::Color main, eng::Color accent);
// Builds a piece's parts from its whole row, where they take more than its two colours.
using RowParts = void (*)(eng::Engine&, eng::SceneObject&, const RoomPieceLook&);

// One piece as its room places it; each colour stands once in its row.
struct RoomPieceLook {
    const char* spot;                 // a spot name of the room's table
    const char* title;                // the panel's caption
    int price;                        // the panel's needMoney
    eng::Vec3 at;                     // the spot on the room's floor (room-local)
    float turn = 0.0f;                // the model's turn about y, degrees
    eng::Vec3 modelAt{0.0f};          // the model from the spot (wall pieces hang higher)
    eng::Vec3 signAt{0.0f, 1.2f, 0.0f};   // the sign's point from the spot (the chairs: the left sign)
    eng::Vec3 signAt2{0.0f};          // the chairs spot: its second sign, from the spot
    eng::Color colour = eng::Color::White();   // the piece's room colour: its picture's tile
    RoomPictures::Kind kind = RoomPictures::Kind::Couch;   // what the panel's picture shows
    eng::Color main = colour;         // the piece's own two colours, in its picture and its model
    eng::Color accent = eng::Color::White();
    TwoColourParts model = nullptr;   // builds the parts under the model child from main and accent
    RowParts parts = nullptr;         // or from the row, for parts of other colours or sizes
    const char* under = nullptr;      // room 3's table-top spots stand under this spot, hidden
    std::shared_ptr<const eng::Image> picture = nullptr;   // drawn by BuildRoom from kind and the colours
};

struct RoomLook {
    eng::Color floor;
    eng::Color walls;
    float furnitureScale = 1.35f;   // the shared models are made for a smaller room
};

// The parts shared by every room, each built by RoomBuild.cpp.
namespace RoomParts {
// The spot's sign (a canvas named name holding the "Button" card with the piece's picture and
// price) kept over localPoint.
eng::SceneObject& Sign(eng::Engine& e, eng::SceneObject& spot, const char* name, eng::Vec3 localPoint,
                       const RoomPieceLook& look);
// A purchase panel named after its piece under the room's panel canvas, hidden; the caller adds
// the room's purchase component.
eng::SceneObject& Panel(eng::Engine& e, eng::SceneObject& canvas, const char* name, const RoomPieceLook& look);
// The room's canvas for its panels, drawn over the signs.
eng::SceneObject& PanelCanvas(eng::Engine& e, eng::SceneObject& room);
// A floor and walls for the room's square until the flat around it stands.
void Shell(eng::Engine& e, eng::SceneObject& room, const RoomLook& look);
// The row of the table for a spot the room lists, or a set-up error.
const game::RoomPiece& Row(const game::RoomTable& table, const char* spot);
}  // namespace RoomParts

// Builds a room's spots, panels and manager: Spot, Panel and Manager are the room's three
// component classes. The manager sits on managerObject, outside the rooms, so room 3's manager
// finds the other two whichever room is shown.
template <class Spot, class PanelComponent, class Manager>
Manager& BuildRoom(eng::Engine& e, eng::SceneObject& room, eng::SceneObject& managerObject,
                   std::span<const RoomPieceLook> looks, const RoomLook& look) {
    auto& manager = managerObject.AddComponent<Manager>();
    const game::RoomTable& table = manager.Table();
    manager.buyableObjects.resize(table.pieces.size());
    RoomParts::Shell(e, room, look);
    eng::SceneObject& canvas = RoomParts::PanelCanvas(e, room);
    for (const RoomPieceLook& given : looks) {
        RoomPieceLook piece = given;
        piece.picture = RoomPictures::OnPaleTile(piece.kind, piece.main, piece.accent, piece.colour);
        const game::RoomPiece& row = RoomParts::Row(table, piece.spot);
        eng::SceneObject* parent = piece.under ? room.FindDescendant(piece.under) : &room;
        eng::SceneObject& spot = e.CreateObject(row.spot, parent ? parent : &room);
        spot.SetLocalPosition(piece.at);
        eng::SceneObject& model = e.CreateObject(row.model, &spot);
        model.SetLocalPosition(piece.modelAt);
        model.SetLocalRotation(eng::EulerDegrees(0.0f, piece.turn, 0.0f));
        // The parts go under a holder, so the model itself keeps scale 1 for its pop.
        eng::SceneObject& parts = e.CreateObject("Look", &model);
        parts.SetLocalScale(eng::Vec3(look.furnitureScale));
        if (piece.model) piece.model(e, parts, piece.main, piece.accent);
        if (piece.parts) piece.parts(e, parts, piece);
        model.SetActive(false);
        manager.buyableObjects[static_cast<std::size_t>(row.index)] = &model;
        RoomParts::Sign(e, spot, row.twoButtons ? game::RoomNames::SignLeft : game::RoomNames::Sign,
                        piece.signAt, piece);
        if (row.twoButtons) RoomParts::Sign(e, spot, game::RoomNames::SignRight, piece.signAt2, piece);
        spot.AddComponent<Spot>();
        if (piece.under) spot.SetActive(false);

        eng::SceneObject& panel = RoomParts::Panel(e, canvas, row.panel, piece);
        panel.AddComponent<PanelComponent>().needMoney = piece.price;
        manager.Panel(table.RowOf(row)) = &panel;
    }
    return manager;
}

// The three rooms of the idle world inside the run controller's room objects.
void BuildIdleRooms(eng::Engine& e, game::GManager& gm);
// Each room's pieces and look, in its own file.
void BuildRoom1(eng::Engine& e, eng::SceneObject& room, eng::SceneObject& managers, game::GManager& gm);
void BuildRoom2(eng::Engine& e, eng::SceneObject& room, eng::SceneObject& managers, game::GManager& gm);
void BuildRoom3(eng::Engine& e, eng::SceneObject& room, eng::SceneObject& managers, game::GManager& gm);

}  // namespace content
