// The headless output's clock and counters.
#include "engine/audio/CountingAudioOutput.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

// Stands in for a device by turning frame time into samples due, then counting and optionally
// recording what it is given. Open sets the rate that SamplesWanted needs, and both write paths
// share the counter and the record limit.
bool CountingAudioOutput::Open(int sampleRate, std::string&) {
    sampleRate_ = sampleRate;
    owed_ = 0.0;
    return true;
}

int CountingAudioOutput::SamplesWanted(float dt) {
    if (paused_ || sampleRate_ <= 0 || dt <= 0.0f) return 0;
    owed_ += static_cast<double>(dt) * sampleRate_;
    // The fraction is carried over: at 22050 Hz, frames of 1/60 s are 367.5 samples each and want
    // 367, then 368.
    auto whole = static_cast<int>(owed_);
    owed_ -= whole;
    return whole;
}

void CountingAudioOutput::Write(const int16_t* samples, int count) {
    written_ += count;
    for (int i = 0; i < count; ++i) peak_ = std::max(peak_, std::abs(static_cast<int>(samples[i])));
    // The inner min keeps the unsigned subtraction from wrapping; a full recording leaves no room.
    std::size_t room = recordLimit_ - std::min(recordLimit_, recording_.size());
    std::size_t take = std::min(room, static_cast<std::size_t>(count));
    recording_.insert(recording_.end(), samples, samples + take);   // within the reserved room
}

bool CountingAudioOutput::WriteSilence(int count) {
    written_ += count;
    std::size_t room = recordLimit_ - std::min(recordLimit_, recording_.size());
    recording_.resize(recording_.size() + std::min(room, static_cast<std::size_t>(count)), int16_t{0});   // within the reserved room
    return true;
}

void CountingAudioOutput::RecordFirst(float seconds) {
    // Allows a call before Open has set the rate.
    int rate = sampleRate_ > 0 ? sampleRate_ : 22050;
    recordLimit_ = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate));
    recording_.clear();
    recording_.reserve(recordLimit_);
}

}  // namespace eng
