// The one written order of a frame's steps.
#pragma once

#include <cstdint>

namespace eng {

// The steps of one frame. Engine::Tick runs FrameOrder, and nothing else, in this order.
enum class FrameStep : uint8_t {
    SampleInput,          // input is sampled (the whole frame sees the same input) and subsystems
                          // see it: the interface hit-tests touches and runs its press handlers
    Start,                // components that became live start (OnStart)
    PhysicsSteps,         // each fixed step due: what the step before it made starts, then
                          // physics-step calls, simulation and trigger contacts, routines
                          // waiting for the step
    StartAfterPhysics,    // what the physics steps made (a piece born in a contact) starts
    Frame,                // every-frame calls (OnFrame)
    Routines,             // timed routines resume
    Tweens,               // tweens advance
    AfterFrame,           // after-frame calls (OnAfterFrame)
    Constraints,          // objects that follow others take their places (parent constraints)
    Render,               // subsystems draw the frame
    Destroy,              // deferred destruction, delayed destroys that are due included
    LoadScene,            // a scene load asked for during the frame; a paused save is retried
                          // with it (a level's end)
    RetrySave,            // the settings store retries a paused save every few seconds
};
inline constexpr FrameStep FrameOrder[] = {
    FrameStep::SampleInput, FrameStep::Start,  FrameStep::PhysicsSteps, FrameStep::StartAfterPhysics,
    FrameStep::Frame,       FrameStep::Routines, FrameStep::Tweens,     FrameStep::AfterFrame,
    FrameStep::Constraints, FrameStep::Render, FrameStep::Destroy,      FrameStep::LoadScene,
    FrameStep::RetrySave,
};

}  // namespace eng
