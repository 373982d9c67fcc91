// Names of the tutorial panels.
#pragma once

namespace game {

// A scope of compile-time strings, each spelled exactly like its member; as char pointers they
// need a text comparison, not pointer equality.
struct TutorialTypes {
    static constexpr const char* TapAndHold = "TapAndHold";
    static constexpr const char* TapTap = "TapTap";
    static constexpr const char* Swerve = "Swerve";
    static constexpr const char* DragAndMove = "DragAndMove";
    static constexpr const char* SlideLeft = "SlideLeft";
    static constexpr const char* SlideRight = "SlideRight";
};

}  // namespace game
