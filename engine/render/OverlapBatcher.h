// Gathers blended quads into as few draw calls as possible without changing the picture: a
// quad joins the last earlier call of its texture when it covers nothing drawn since that
// call (the interface's panels, texts and icons alternate textures, but two buttons' texts
// never overlap). Two quads that overlap keep their order, so every pixel blends the same
// colours in the same order. Private to engine/render; pure CPU, so it is tested on its own.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class OverlapBatcher {
public:
    struct Box {
        float x0, y0, x1, y1;   // x0 <= x1, y0 <= y1; boxes that only touch do not overlap
    };
    struct Batch {
        uint32_t key;           // what the quads share (the caller's number for a texture and blending)
        uint32_t first, count;  // a range of Order()
    };

    // Starts a new list; capacity is kept, so a steady list allocates nothing.
    void Begin();
    // The next quad in drawing order; its index is the number of quads added before it.
    void Add(uint32_t key, Box box);
    // The calls in drawing order, each with its quads in drawing order.
    const std::vector<Batch>& Batches();
    const std::vector<uint32_t>& Order();

private:
    struct Run {
        uint32_t key;
        Box bounds;
        uint32_t head, tail, count;
    };
    static bool Overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
    bool RunCovers(const Run& run, const Box& box) const;
    void Finish();

    std::vector<Box> boxes_;
    std::vector<uint32_t> next_;   // the next quad of the same run
    std::vector<Run> runs_;
    std::vector<Batch> batches_;
    std::vector<uint32_t> order_;
    bool finished_ = true;
};

}  // namespace eng
