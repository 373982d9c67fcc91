// The routine table and its resume phases.
#include "engine/routines/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace eng {

// Drives coroutines through a table of records addressed by slot. A wait only sets the record's
// state; the frame phases later scan order_ for records that are due and push them on ready_,
// which DrainReady resumes in turn. When a body ends, Finished marks its record Done and readies a
// waiting parent, and Resume frees the record once resume() has returned. Ending a record raises
// its generation, so ids handed out earlier stop matching.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.scheduler) p.scheduler->Finished(p.slot);
}

// Returning normally sends the coroutine on to final_suspend, so a routine that threw still
// reaches Finished and its parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    if (scheduler) scheduler->Failed(slot);
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    promise_type& p = parent.promise();
    p.scheduler->WaitChild(p.slot, child);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitSeconds(h.promise().slot, seconds);
}
void WaitFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitFrame(h.promise().slot); }
void WaitPhysicsStep::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitPhysicsStep(h.promise().slot);
}

RoutineScheduler::RoutineScheduler() {
    // Room for the peak of a long session: a blade that starts a short wait on every cut keeps
    // about 250 of them alive at once by the twentieth level, nearly all in the smallest frame.
    records_.reserve(MaxRoutinesWithoutGrowing + 1);
    records_.emplace_back();   // slot 0 is "none"
    order_.reserve(MaxRoutinesWithoutGrowing);
    ready_.reserve(MaxRoutinesWithoutGrowing / 4);
    stopping_.reserve(MaxRoutinesWithoutGrowing);
    onObject_.assign(16384, 0);   // a level's objects, and room to spare
    freeSlots_.reserve(MaxRoutinesWithoutGrowing);
    FramePool::Reserve(SmallFrameBytes, MaxRoutinesWithoutGrowing);
    FramePool::Reserve(2 * SmallFrameBytes, MaxRoutinesWithoutGrowing / 8);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

uint32_t RoutineScheduler::Adopt(Object& owner, ObjectId object, Routine::Handle handle, uint32_t parent) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    // The generation is left alone here: a reused slot keeps the value EndRecord raised, which
    // tells the new routine from the old.
    Record& r = records_[slot];
    r.handle = handle;
    r.owner = &owner;
    r.ownerId = owner.Id();
    r.objectId = object;
    r.parent = parent;
    r.child = 0;
    r.state = State::Ready;
    r.running = false;
    r.stopRequested = false;
    handle.promise().scheduler = this;
    handle.promise().slot = slot;
    r.orderIndex = static_cast<uint32_t>(order_.size());
    order_.push_back(slot);
    // Growth at least doubles: index 16384 in a table of 16384 makes it 32768.
    if (object.index >= onObject_.size()) onObject_.resize(std::max<std::size_t>(object.index + 1, 2 * onObject_.size()), 0);
    ++onObject_[object.index];
    ++running_;
    return slot;
}

RoutineId RoutineScheduler::Start(Object& owner, ObjectId object, Routine routine) {
    Routine::Handle handle = routine.Take();
    if (!handle) return {};
    uint32_t slot = Adopt(owner, object, handle, 0);
    // Taken before the first run, because a routine that never waits ends inside Resume. Its id,
    // say slot 1 generation 1, is then already stale as the record has moved to generation 2.
    RoutineId id{slot, records_[slot].generation};
    Resume(slot);
    // Runs what the first leg queued, such as a child it awaited.
    DrainReady();
    return id;
}

void RoutineScheduler::Resume(uint32_t slot) {
    {
        Record& r = records_[slot];
        if (r.state == State::Free || r.running || r.stopRequested) return;
        r.running = true;
        r.state = State::Ready;
    }
    ++depth_;
    records_[slot].handle.resume();   // may grow records_: index again afterwards
    --depth_;
    Record& r = records_[slot];
    r.running = false;
    // The frame may be destroyed only now that it is suspended again, so a routine stopped during
    // its own run ends here.
    if (r.state == State::Done || r.stopRequested) EndRecord(slot);
}

void RoutineScheduler::DrainReady() {
    // One cursor shared by nested drains: every entry is taken once, in the order it became ready.
    while (readyHead_ < ready_.size()) {
        uint32_t slot = ready_[readyHead_++];
        // An entry can be out of date: its routine may have been stopped and the slot reused by
        // one that is waiting. The running test is needed as well, since Resume marks a record
        // Ready before it enters the coroutine.
        if (records_[slot].state == State::Ready && !records_[slot].running) Resume(slot);
    }
    if (depth_ == 0) {
        ready_.clear();
        readyHead_ = 0;
    }
}

void RoutineScheduler::EndRecord(uint32_t slot) {
    Record& r = records_[slot];
    if (r.state == State::Free) return;
    Routine::Handle handle = r.handle;
    uint32_t parent = r.parent;
    r.handle = {};
    r.state = State::Free;
    r.owner = nullptr;
    r.parent = 0;
    r.child = 0;
    ++r.generation;
    --running_;
    --onObject_[r.objectId.index];
    freeSlots_.push_back(slot);
    if (r.orderIndex < order_.size() && order_[r.orderIndex] == slot) {
        // Zeroed rather than erased, so the other entries keep their orderIndex until Compact
        // renumbers them.
        order_[r.orderIndex] = 0;
        orderGaps_ = true;
    }
    if (parent && records_[parent].child == slot) records_[parent].child = 0;
    // Last on purpose: destroying the frame runs the destructors of its locals, which may call
    // back into the scheduler and grow records_. By now the record is released and r is no longer
    // used.
    handle.destroy();
}

void RoutineScheduler::StopSlot(uint32_t slot) {
    Record& r = records_[slot];
    if (r.state == State::Free || r.stopRequested) return;
    r.stopRequested = true;
    // The flag is set before the child is stopped, so the child's own StopSlot finds this parent
    // stopping and does not queue it to go on.
    if (uint32_t child = r.child) StopSlot(child);
    // Indexed again because ending the child may have grown records_ and left r dangling.
    uint32_t parent = records_[slot].parent;
    // A parent that waited on a routine stopped on its own goes on as if the child had ended.
    if (parent && !records_[parent].stopRequested && records_[parent].state == State::Child) {
        records_[parent].state = State::Ready;
        records_[parent].child = 0;
        ready_.push_back(parent);
    }
    // A running routine cannot be destroyed from within itself; it keeps the flag and Resume ends
    // it when it next suspends.
    if (!records_[slot].running) EndRecord(slot);
}

void RoutineScheduler::Stop(RoutineId id) {
    if (IsRunning(id)) StopSlot(id.slot);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    // Slot 0 is what Start returns for an empty routine, so such an id never counts as running.
    return id.slot > 0 && id.slot < records_.size() && records_[id.slot].generation == id.generation &&
           records_[id.slot].state != State::Free && !records_[id.slot].stopRequested;
}

// Stops the live routines that match, in slot order (as a walk over the table would), found in
// the list of live ones: an object going away stops its few without walking every slot.
template <class Match>
void RoutineScheduler::StopMatching(Match match) {
    if (stoppingBusy_) {
        // Asked again while stopping (from what a stopped routine let go): the plain walk.
        for (uint32_t slot = 1; slot < records_.size(); ++slot)
            if (records_[slot].state != State::Free && match(records_[slot])) StopSlot(slot);
        return;
    }
    stopping_.clear();
    for (uint32_t slot : order_)
        if (slot && records_[slot].state != State::Free && match(records_[slot])) stopping_.push_back(slot);
    if (stopping_.empty()) return;
    // order_ follows start order, which differs from slot order once slots are reused: live slots
    // 5, 2 are stopped as 2, 5.
    std::sort(stopping_.begin(), stopping_.end());
    // Each stop may end others (a child): what is still live and matching goes.
    stoppingBusy_ = true;
    for (uint32_t slot : stopping_)
        if (records_[slot].state != State::Free && match(records_[slot])) StopSlot(slot);
    stoppingBusy_ = false;
}

void RoutineScheduler::StopAllOf(const Object& owner) {
    StopMatching([&](const Record& r) { return r.owner == &owner; });
}

void RoutineScheduler::StopAllOnObject(ObjectId object) {
    // The count is kept per index, so it only rules objects out; the match below compares the
    // whole id.
    if (object.index >= onObject_.size() || onObject_[object.index] == 0) return;
    StopMatching([&](const Record& r) { return r.objectId == object; });
}

void RoutineScheduler::StopAll() {
    for (uint32_t slot = 1; slot < records_.size(); ++slot)
        if (records_[slot].state != State::Free) StopSlot(slot);
}

// Due routines are collected first and resumed afterwards, so one that waits for physics again
// during the drain stays put until the next step.
void RoutineScheduler::ResumeAfterPhysicsStep() {
    std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t slot = order_[i];
        if (slot && records_[slot].state == State::Physics) {
            records_[slot].state = State::Ready;
            ready_.push_back(slot);
        }
    }
    DrainReady();
}

void RoutineScheduler::ResumeFrame(double now, uint64_t frame) {
    // Set before anything resumes, so that waits begun in this phase count from this frame's time.
    SetClock(now, frame);
    std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t slot = order_[i];
        if (!slot) continue;
        Record& r = records_[slot];
        // A wait begun in frame 10 resumes in frame 11 at the earliest, even for zero seconds. The
        // small slack absorbs rounding: a wake time of 2.0 is due at 1.9999995.
        bool due = (r.state == State::Frame && r.waitFrame < frame) ||
                   (r.state == State::Seconds && r.waitFrame < frame && now + 1e-6 >= r.wakeTime);
        if (due) {
            r.state = State::Ready;
            ready_.push_back(slot);
        }
    }
    DrainReady();
    Compact();
}

// Closes the gaps while keeping start order: 3, 0, 5, 0, 2 becomes 3, 5, 2, and slot 5 moves from
// index 2 to 1.
void RoutineScheduler::Compact() {
    if (!orderGaps_) return;   // nothing ended since: the list is as compact as it gets
    orderGaps_ = false;
    std::size_t out = 0;
    for (uint32_t slot : order_)
        if (slot) {
            records_[slot].orderIndex = static_cast<uint32_t>(out);
            order_[out++] = slot;
        }
    order_.resize(out);
}

void RoutineScheduler::WaitSeconds(uint32_t slot, float seconds) {
    Record& r = records_[slot];
    r.state = State::Seconds;
    // Counts from the last clock set, not from a fresh reading: 0.25 at clock 10.0 wakes at 10.25.
    r.wakeTime = now_ + static_cast<double>(seconds);
    r.waitFrame = frame_;
}

void RoutineScheduler::WaitFrame(uint32_t slot) {
    records_[slot].state = State::Frame;
    records_[slot].waitFrame = frame_;
}

void RoutineScheduler::WaitPhysicsStep(uint32_t slot) { records_[slot].state = State::Physics; }

void RoutineScheduler::WaitChild(uint32_t parentSlot, Routine::Handle child) {
    // Copied out first, because Adopt may grow records_ and invalidate references into it.
    Object* owner = records_[parentSlot].owner;
    ObjectId object = records_[parentSlot].objectId;
    uint32_t childSlot = Adopt(*owner, object, child, parentSlot);
    records_[parentSlot].state = State::Child;
    records_[parentSlot].child = childSlot;
    // Only queued, since the parent is still in the middle of suspending; a DrainReady further up
    // the call stack starts the child.
    ready_.push_back(childSlot);
}

void RoutineScheduler::Finished(uint32_t slot) {
    Record& r = records_[slot];
    // The frame is not destroyed here, as this runs inside its resume(); Resume sees Done and ends
    // the record.
    r.state = State::Done;
    uint32_t parent = r.parent;
    if (parent && records_[parent].state == State::Child && records_[parent].child == slot) {
        records_[parent].state = State::Ready;
        records_[parent].child = 0;
        ready_.push_back(parent);
    }
}

void RoutineScheduler::Failed(uint32_t slot) {
    const Record& r = records_[slot];
    std::string where = "?";
    // The owner is asked for its name only while its id still resolves; otherwise the line shows
    // "?".
    if (r.owner && Object::Resolve(r.ownerId)) where = r.owner->LogName();
    try {
        // Rethrows the exception being handled to learn its type, which works only because
        // unhandled_exception is called from within a handler.
        throw;
    } catch (const std::exception& e) {
        Log::Line("%s: timed routine stopped: %s", where.c_str(), e.what());
    } catch (...) {
        Log::Line("%s: timed routine stopped by an unknown error", where.c_str());
    }
}

}  // namespace eng
