// Every change of the bank in a run, as the report lists it: the frame, the change and the
// bank after it (the end-of-run transfer's steps, pick-ups, each payment in the idle world).
// It reads the stored "Money" once a frame, after every component has run.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/frame/Subsystem.h"

namespace eng {
class Engine;
}

namespace app {

class BankLedger final : public eng::Subsystem {
public:
    struct Entry {
        uint64_t frame;
        float change;
        float bank;
    };
    // Keeps this many changes; later ones are counted, not kept, so a long run allocates nothing.
    static constexpr std::size_t Capacity = 4096;

    explicit BankLedger(eng::Engine& engine);
    ~BankLedger() override;
    const std::vector<Entry>& Entries() const { return entries_; }
    uint64_t Dropped() const { return dropped_; }

    void Render() override;

private:
    eng::Engine& engine_;
    std::vector<Entry> entries_;
    uint64_t dropped_ = 0;
    float last_ = 0.0f;
    bool seen_ = false;
};

}  // namespace app
