// Keeps every running routine: who owns it, what it waits for, and resumes it at the right
// phase of the frame. Records live in a pooled table; starting and ending allocate nothing
// up to MaxRoutinesWithoutGrowing at once, the table and the frame pool having room made up front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace eng {

class RoutineScheduler {
public:
    // Routines that may be alive at once before the table grows, and the frame size most of
    // them fit in (a routine that waits and sets a field).
    static constexpr std::size_t MaxRoutinesWithoutGrowing = 1024;
    static constexpr std::size_t SmallFrameBytes = 128;

    RoutineScheduler();
    ~RoutineScheduler();

    // Adopts the routine for owner (a component) and runs it at once up to its first wait.
    // object is the id of the owner's scene object, so that the object's routines can end together.
    RoutineId Start(Object& owner, ObjectId object, Routine routine);
    void Stop(RoutineId id);
    void StopAllOf(const Object& owner);
    // Ends the routines of every owner started with that object id.
    void StopAllOnObject(ObjectId object);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    std::size_t RunningCount() const { return running_; }

    // Frame-loop phases. now is the game clock in seconds, frame the frame number.
    void ResumeAfterPhysicsStep();
    void ResumeFrame(double now, uint64_t frame);

    // Used by the awaiters.
    void WaitSeconds(uint32_t slot, float seconds);
    void WaitFrame(uint32_t slot);
    void WaitPhysicsStep(uint32_t slot);
    void WaitChild(uint32_t parentSlot, Routine::Handle child);
    void Finished(uint32_t slot);
    void Failed(uint32_t slot);

    // The clock the scheduler last saw (set by ResumeFrame and by the engine each frame).
    void SetClock(double now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }

private:
    enum class State : uint8_t { Free, Ready, Seconds, Frame, Physics, Child, Done };

    struct Record {
        Routine::Handle handle;
        Object* owner = nullptr;
        ObjectId ownerId;        // the component's id, to notice its destruction
        ObjectId objectId;       // the id of the component's scene object
        uint32_t generation = 1;
        uint32_t parent = 0;     // slot of the routine waiting on this one, 0 when none
        uint32_t child = 0;
        State state = State::Free;
        bool running = false;    // inside resume() right now
        bool stopRequested = false;
        double wakeTime = 0.0;
        uint64_t waitFrame = 0;  // frame in which the wait began
        uint32_t orderIndex = 0; // position in order_
    };

    uint32_t Adopt(Object& owner, ObjectId object, Routine::Handle handle, uint32_t parent);
    void Resume(uint32_t slot);
    void DrainReady();
    void EndRecord(uint32_t slot);
    void StopSlot(uint32_t slot);
    template <class Match>
    void StopMatching(Match match);
    void Compact();

    std::vector<Record> records_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> order_;   // live slots in start order; 0 marks a removed entry
    bool orderGaps_ = false;        // order_ holds a 0
    std::vector<uint32_t> ready_;
    std::vector<uint32_t> stopping_;   // StopMatching's slots
    // Live routines per scene-object slot (ObjectId::index, any generation): an object none of
    // whose slot's routines live has none to stop.
    std::vector<uint32_t> onObject_;
    bool stoppingBusy_ = false;
    std::size_t readyHead_ = 0;
    std::size_t running_ = 0;
    double now_ = 0.0;
    uint64_t frame_ = 0;
    int depth_ = 0;                 // nesting of Resume calls
};

}  // namespace eng
