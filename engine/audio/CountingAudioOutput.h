// The headless output: takes the mix at the frame clock (dt x sample rate per frame), counts
// what it took and its loudest sample, and can keep the first seconds for a WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace eng {

class CountingAudioOutput final : public AudioOutput {
public:
    bool Open(int sampleRate, std::string& error) override;
    int SamplesWanted(float dt) override;
    void Write(const int16_t* samples, int count) override;
    bool WriteSilence(int count) override;
    void Pause() override { paused_ = true; }
    void Resume() override { paused_ = false; }
    const char* State() const override { return paused_ ? "paused" : "running"; }

    // Keeps the first seconds of what is written (allocated here, once).
    void RecordFirst(float seconds);
    const std::vector<int16_t>& Recording() const { return recording_; }
    int SampleRate() const { return sampleRate_; }

    int64_t SamplesWritten() const { return written_; }
    int PeakSample() const { return peak_; }   // 0..32767
    bool IsPaused() const { return paused_; }

private:
    int sampleRate_ = 0;
    double owed_ = 0.0;   // samples due but not yet whole
    int64_t written_ = 0;
    int peak_ = 0;
    bool paused_ = false;
    std::vector<int16_t> recording_;
    std::size_t recordLimit_ = 0;
};

}  // namespace eng
