// Streaming the mix into an OpenAL source: processed buffers are taken back, refilled and
// queued again each frame; a queue that ran dry (a stall longer than the queue) is restarted.
#include "engine/audio/OpenAlOutput.h"

#include <array>
#include <cstdlib>
#include <vector>

#include <AL/al.h>    // Required for: sources, buffers and their queue
#include <AL/alc.h>   // Required for: the device and its context

#include "engine/core/Log.h"

namespace eng {

struct OpenAlOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    std::array<ALuint, BufferCount> buffers{};
    std::vector<ALuint> free;     // buffers ready to be filled
    int sampleRate = 0;
    bool paused = false;
    bool started = false;
};

OpenAlOutput::OpenAlOutput(std::string deviceName) : impl_(std::make_unique<Impl>()), deviceName_(std::move(deviceName)) {}

OpenAlOutput::~OpenAlOutput() { Close(); }

bool OpenAlOutput::Open(int sampleRate, std::string& error) {
    Close();
    Impl& s = *impl_;
#ifndef __EMSCRIPTEN__
    // OpenAL Soft prints its own errors to stderr; a missing device is our one log line instead.
    // A level the user set is kept.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#endif
    s.device = alcOpenDevice(deviceName_.empty() ? nullptr : deviceName_.c_str());
    if (!s.device) {
        error = deviceName_.empty() ? "OpenAL opens no default device" : "OpenAL has no device \"" + deviceName_ + "\"";
        return false;
    }
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        error = "OpenAL cannot make a context on its device";
        Close();
        return false;
    }
    alGetError();
    alGenSources(1, &s.source);
    alGenBuffers(BufferCount, s.buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        error = "OpenAL cannot make its source and buffers";
        Close();
        return false;
    }
    alSourcef(s.source, AL_GAIN, 1.0f);
    alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);   // the mix is already placed: no 3D
    s.free.assign(s.buffers.begin(), s.buffers.end());
    s.free.reserve(BufferCount);
    s.sampleRate = sampleRate;
    s.paused = false;
    s.started = false;
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    Log::Line("audio: playing on %s at %d Hz", name ? name : "the default device", sampleRate);
    return true;
}

void OpenAlOutput::Close() {
    Impl& s = *impl_;
    if (s.context) {
        alcMakeContextCurrent(s.context);
        if (s.source) {
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
            alDeleteSources(1, &s.source);
        }
        if (s.buffers[0]) alDeleteBuffers(BufferCount, s.buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    *impl_ = Impl{};
}

int OpenAlOutput::SamplesWanted(float) {
    Impl& s = *impl_;
    if (!s.source || s.paused) return 0;
    ALint processed = 0;
    alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(s.source, 1, &buffer);
        s.free.push_back(buffer);
    }
    return static_cast<int>(s.free.size()) * BufferSamples;
}

void OpenAlOutput::Write(const int16_t* samples, int count) {
    Impl& s = *impl_;
    if (!s.source) return;
    while (count >= BufferSamples && !s.free.empty()) {
        ALuint buffer = s.free.back();
        s.free.pop_back();
        alBufferData(buffer, AL_FORMAT_MONO16, samples, BufferSamples * static_cast<ALsizei>(sizeof(int16_t)), s.sampleRate);
        alSourceQueueBuffers(s.source, 1, &buffer);
        samples += BufferSamples;
        count -= BufferSamples;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && !s.paused) {
        if (s.started) ++underruns_;
        alSourcePlay(s.source);
        s.started = true;
    }
}

void OpenAlOutput::Pause() {
    Impl& s = *impl_;
    if (!s.source || s.paused) return;
    s.paused = true;
    alSourcePause(s.source);
}

void OpenAlOutput::Resume() {
    Impl& s = *impl_;
    if (!s.source || !s.paused) return;
    s.paused = false;
    alSourcePlay(s.source);
}

const char* OpenAlOutput::State() const {
    const Impl& s = *impl_;
    if (!s.source) return "closed";
    return s.paused ? "paused" : "running";
}

}  // namespace eng
