// The furniture of the three rooms, one table per room: each piece's buy spot, its stored key,
// the spot's hidden model child, its purchase panel and its place in the room manager's
// models (also the order of the completion reveal). The components read these rows at run
// time and the content builds the spots and panels from the same rows.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "game/frame/SettingsKeys.h"

namespace game {

struct RoomPiece {
    const char* spot;    // the buy spot's object name
    const char* key;     // int settings key, 1 = bought (prefix + panel)
    const char* model;   // the spot's hidden child that carries the piece's model
    const char* panel;   // the purchase panel's object name
    int index;           // in the manager's buyableObjects; the reveal order
    bool twoButtons = false;   // the spot has two signs ("CanvasLeft", "CanvasRight"), not one "Canvas"
};

struct RoomTable {
    int room;                          // 1, 2 or 3
    const char* prefix;                // of the keys: "IsBought", "IsBought2", "IsBought3"
    std::span<const RoomPiece> pieces;  // in the order a starting spot checks them

    // The row of a spot or panel by exact name, or nullptr.
    const RoomPiece* BySpot(std::string_view name) const {
        for (const RoomPiece& p : pieces)
            if (name == p.spot) return &p;
        return nullptr;
    }
    const RoomPiece* ByPanel(std::string_view name) const {
        for (const RoomPiece& p : pieces)
            if (name == p.panel) return &p;
        return nullptr;
    }
    std::size_t RowOf(const RoomPiece& piece) const { return static_cast<std::size_t>(&piece - pieces.data()); }
};

namespace RoomNames {
constexpr const char* Sign = "Canvas";              // a spot's sign, holding its "Button"
constexpr const char* SignLeft = "CanvasLeft";      // the two signs of a two-button spot
constexpr const char* SignRight = "CanvasRight";
constexpr const char* Button = "Button";
constexpr const char* PanelBg = "BG";               // the tinted images of a purchase panel
constexpr const char* PanelPicture = "Picturepng";
constexpr const char* PanelMoneyBg = "MoneyBg";
constexpr const char* PanelPrice = "MoneyAmount";   // the price label
constexpr const char* TableSpot = "TableParent";    // room 3: the table carries three spots
// Room 3's table-top spots, in the order they appear 3 s after a load with the table bought.
constexpr std::array<const char*, 3> TableTopSpots = {"PlantParent", "LampParent", "ComputerParent"};
// The same spots, in the order a purchase of the table shows them.
constexpr std::array<const char*, 3> TableTopSpotsAtPurchase = {"LampParent", "ComputerParent", "PlantParent"};
}  // namespace RoomNames

inline constexpr std::array<RoomPiece, 7> Room1Pieces = {{
    {"TVParent", "IsBoughtTVUI", "TV", "TVUI", 6},
    {"WindowsAndPicture", "IsBoughtWindowsAndPictureUI", "WindowAndPictureParent", "WindowsAndPictureUI", 0},
    {"CarpetParent", "IsBoughtCarpetUI", "Carpet", "CarpetUI", 2},
    {"ChairRightParent", "IsBoughtChairRightUI", "Chairs", "ChairRightUI", 3, true},
    {"CouchParent", "IsBoughtCouchUI", "Couch", "CouchUI", 1},
    {"LampParent", "IsBoughtLampUI", "Lamp", "LampUI", 4},
    {"PlantParent", "IsBoughtPlantUI", "Plant", "PlantUI", 5},
}};

inline constexpr std::array<RoomPiece, 7> Room2Pieces = {{
    {"BedParent", "IsBought2BedUI", "Bed", "BedUI", 0},
    {"CourtainParent", "IsBought2CourtainUI", "Courtain", "CourtainUI", 1},
    {"LampParent", "IsBought2LampUI", "Lamp", "LampUI", 2},
    {"PlantParent", "IsBought2PlantUI", "Plant", "PlantUI", 3},
    {"TableParent", "IsBought2TableUI", "Table", "TableUI", 4},
    {"PictureParent", "IsBought2PictureUI", "Picture", "PictureUI", 5},
    {"CarpetParent", "IsBought2CarpetUI", "Carpet", "CarpetUI", 6},
}};

inline constexpr std::array<RoomPiece, 9> Room3Pieces = {{
    {"TableParent", "IsBought3TableUI", "Table", "TableUI", 0},
    {"CourtainParent", "IsBought3CourtainUI", "Courtain", "CourtainUI", 1},
    {"ChairParent", "IsBought3ChairUI", "Chair", "ChairUI", 2},
    {"WatchParent", "IsBought3WatchUI", "Watch", "WatchUI", 3},
    {"CarpterParent", "IsBought3CarpterUI", "Carpet", "CarpterUI", 4},
    {"ShelfParent", "IsBought3ShelfUI", "Shelf", "ShelfUI", 5},
    {"LampParent", "IsBought3LampUI", "Lamp", "LampUI", 6},
    {"ComputerParent", "IsBought3ComputerUI", "Computer", "ComputerUI", 7},
    {"PlantParent", "IsBought3PlantUI", "Plant", "PlantUI", 8},
}};

inline constexpr RoomTable Room1Table{1, SettingsKeys::IsBoughtPrefix, Room1Pieces};
inline constexpr RoomTable Room2Table{2, SettingsKeys::IsBought2Prefix, Room2Pieces};
inline constexpr RoomTable Room3Table{3, SettingsKeys::IsBought3Prefix, Room3Pieces};
// The three rooms in order.
inline constexpr std::array<const RoomTable*, 3> RoomTables = {&Room1Table, &Room2Table, &Room3Table};

}  // namespace game
