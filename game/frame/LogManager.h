// Forwards the level events to the analytics back-end: level started (with the stored level),
// level completed and level failed. One per level scene; it registers when it is created.
#pragma once

#include <cstddef>

#include "game/frame/Singleton.h"

namespace game {

class LogManager : public Singleton<LogManager> {
public:
    // More than a level records: its start, its end (completed or failed) and a main menu.
    static constexpr std::size_t EventsPerLevel = 8;

    // Sends level started with the stored "Level" (0 when none is stored yet).
    void LevelStarted();
    void Success();
    void Fail();

protected:
    void OnCreate() override;
};

}  // namespace game
