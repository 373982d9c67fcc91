// The bank's changes, frame by frame.
#include "app/common/BankLedger.h"

#include "engine/frame/Engine.h"

namespace app {

BankLedger::BankLedger(eng::Engine& engine) : engine_(engine) {
    entries_.reserve(Capacity);
    engine_.AddSubsystem(*this);
}

BankLedger::~BankLedger() { engine_.RemoveSubsystem(*this); }

void BankLedger::Render() {
    const float bank = engine_.Store().GetFloat("Money");
    // The first call only sets the baseline; later, movements between two calls merge, so +5 and
    // -5 leave no entry.
    if (seen_ && bank != last_) {
        if (entries_.size() < Capacity)
            entries_.push_back({engine_.Time().frameCount, bank - last_, bank});
        else
            ++dropped_;
    }
    // Moves on even when the entry was dropped, so the next change is still measured from the
    // previous call.
    last_ = bank;
    seen_ = true;
}

}  // namespace app
