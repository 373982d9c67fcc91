// The level-complete screen's own words: a furnished room is praised ("GREAT!" over "LEVEL
// COMPLETE") over a light veil, so the finished room stays in view; a level left by NEXT
// LEVEL says plainly "LEVEL COMPLETE". Both tell what this level put in the bank and how far
// the room is (pieces bought of its 7, 7 or 9).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
class UiImage;
}  // namespace eng

namespace game {

class GManager;
class RoomManager;

class LevelCompleteSummary : public eng::Cloneable<LevelCompleteSummary> {
public:
    static constexpr const char* Praise = "GREAT!";
    static constexpr const char* Complete = "LEVEL COMPLETE";
    static constexpr float RoomVeilAlpha = 0.18f;   // over a furnished room: it stays in view

    eng::Ref<GManager> gManager;          // found when the screen first shows, when unset
    eng::Ref<eng::Label> title;
    eng::Ref<eng::Label> subtitle;
    eng::Ref<eng::Label> earnedText;      // "+500 TO THE BANK"
    eng::Ref<eng::Label> roomText;        // "ROOM 1: 7/7 PIECES"
    eng::Ref<eng::UiImage> veil;          // the screen's dimmer
    float plainVeilAlpha = 0.45f;         // its alpha when no room was furnished
    float praiseSize = 120.0f;            // the title's size for each, reference pixels
    float plainSize = 80.0f;
    float plainDrop = 60.0f;              // the plain title moves down into the subtitle's place

    // The room this level furnished (the one shown), or nullptr.
    RoomManager* Room() const;
    // Whether a furnished room won the level (else NEXT LEVEL did).
    bool WonByRoom() const;
    // Writes the screen's texts for the level as it stands.
    void Fill();

protected:
    void OnEnable() override;

private:
    float titleY_ = 0.0f;   // the title's place as laid out
    bool placed_ = false;
};

}  // namespace game
