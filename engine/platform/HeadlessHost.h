// Runs the engine without a window: a fixed frame time, scripted touches, and a hook that
// tests and bots use to look at the scene between frames.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/frame/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchTracker.h"

namespace eng {

class HeadlessHost {
public:
    static constexpr float DefaultFrameTime = 1.0f / 60.0f;

    HeadlessHost(Engine& engine, TouchTracker& touches) : engine_(engine), touches_(touches) {}
    void SetScript(InputScript* script) { script_ = script; }
    // Called after every frame with the frame number; return false to stop early.
    void SetHook(std::function<bool(uint64_t)> hook) { hook_ = std::move(hook); }
    // Runs frames; returns how many ran.
    uint64_t Run(uint64_t frames, float frameTime = DefaultFrameTime);

private:
    Engine& engine_;
    TouchTracker& touches_;
    InputScript* script_ = nullptr;
    std::function<bool(uint64_t)> hook_;
};

}  // namespace eng
