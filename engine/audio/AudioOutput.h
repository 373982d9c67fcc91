// Where the mixed sound goes: a sound device, or the headless counter. The back-ends sit side
// by side (OpenAlOutput for the desktop and the browser, CountingAudioOutput headless) and
// the mixer cannot tell which one it feeds.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts the output at sampleRate (mono); false with the reason in error when there is no
    // device to play on.
    virtual bool Open(int sampleRate, std::string& error) = 0;
    virtual void Close() {}
    // How many samples the output takes now, after a frame of dt seconds.
    virtual int SamplesWanted(float dt) = 0;
    // Takes count samples (count never exceeds the last SamplesWanted).
    virtual void Write(const int16_t* samples, int count) = 0;
    // Takes count samples of silence without being handed them; false when the output wants
    // them written out (Write with zeros).
    virtual bool WriteSilence(int count) {
        (void)count;
        return false;
    }
    // While paused the output plays nothing and wants nothing.
    virtual void Pause() {}
    virtual void Resume() {}
    // One word for the log and the web test: "running", "suspended", "paused", "closed".
    virtual const char* State() const = 0;
};

}  // namespace eng
