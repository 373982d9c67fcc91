// The sound device through OpenAL: OpenAL Soft on the desktop, Emscripten's OpenAL (Web Audio)
// in the browser. The mix is streamed through a short queue of buffers on one source; the
// library's types stay in the .cpp.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace eng {

class OpenAlOutput final : public AudioOutput {
public:
    static constexpr int BufferCount = 4;
    static constexpr int BufferSamples = 512;   // 23 ms at 22050 Hz: about 93 ms queued

    // deviceName picks a device by its OpenAL name; empty opens the default one.
    explicit OpenAlOutput(std::string deviceName = {});
    ~OpenAlOutput() override;

    bool Open(int sampleRate, std::string& error) override;
    void Close() override;
    int SamplesWanted(float dt) override;
    void Write(const int16_t* samples, int count) override;
    void Pause() override;
    void Resume() override;
    const char* State() const override;

    // Times the queue ran dry and the stream was started again (a long stall).
    int Underruns() const { return underruns_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string deviceName_;
    int underruns_ = 0;
};

}  // namespace eng
