// Keeps a window's frame rate at the display's when the driver does not wait for the display
// (a swap interval it ignores: a virtual display, a driver setting). Without it such a window
// draws as fast as it can, hundreds of frames a second on a still screen, for nothing. Its own
// file so that the decision is tested with a clock of numbers, without a window.
#pragma once

namespace eng {

class FramePacer {
public:
    // displayHz: the display's refresh rate; 0 or less when it cannot be read (60 is taken).
    explicit FramePacer(double displayHz);

    // Called after each swap with a steady clock's time in seconds; returns the seconds to wait
    // before the next frame starts (0 while the swap itself waits for the display).
    double AfterSwap(double now);

    // True once the swaps were seen to come much faster than the display shows them.
    bool IsPacing() const { return pacing_; }
    double Period() const { return period_; }

    // Frames in a row that must come in under half a period before pacing starts: a few quick
    // frames happen with a working swap interval too (the first ones, a skipped display frame).
    static constexpr int QuickFramesToPace = 30;

private:
    double period_;
    double lastSwap_ = -1.0;
    double next_ = 0.0;   // when the next frame should start, while pacing
    int quickFrames_ = 0;
    bool pacing_ = false;
};

}  // namespace eng
