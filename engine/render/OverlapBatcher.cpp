// Each quad looks back through the runs made so far, newest first: the first run of its key
// takes it, unless a run it overlaps comes first, in which case it starts a new run at the end.
#include "engine/render/OverlapBatcher.h"

#include <algorithm>

namespace eng {
namespace {
constexpr uint32_t None = 0xFFFFFFFFu;
}

void OverlapBatcher::Begin() {
    boxes_.clear();
    next_.clear();
    runs_.clear();
    finished_ = false;
}

bool OverlapBatcher::RunCovers(const Run& run, const Box& box) const {
    if (!Overlap(run.bounds, box)) return false;
    for (uint32_t q = run.head; q != None; q = next_[q])
        if (Overlap(boxes_[q], box)) return true;
    return false;
}

void OverlapBatcher::Add(uint32_t key, Box box) {
    const uint32_t index = static_cast<uint32_t>(boxes_.size());
    boxes_.push_back(box);
    next_.push_back(None);
    finished_ = false;
    for (std::size_t r = runs_.size(); r-- > 0;) {
        Run& run = runs_[r];
        if (run.key == key) {
            next_[run.tail] = index;
            run.tail = index;
            ++run.count;
            run.bounds = Box{std::min(run.bounds.x0, box.x0), std::min(run.bounds.y0, box.y0), std::max(run.bounds.x1, box.x1),
                             std::max(run.bounds.y1, box.y1)};
            return;
        }
        if (RunCovers(run, box)) break;
    }
    runs_.push_back(Run{key, box, index, index, 1});
}

void OverlapBatcher::Finish() {
    if (finished_) return;
    batches_.clear();
    order_.clear();
    for (const Run& run : runs_) {
        batches_.push_back(Batch{run.key, static_cast<uint32_t>(order_.size()), run.count});
        for (uint32_t q = run.head; q != None; q = next_[q]) order_.push_back(q);
    }
    finished_ = true;
}

const std::vector<OverlapBatcher::Batch>& OverlapBatcher::Batches() {
    Finish();
    return batches_;
}

const std::vector<uint32_t>& OverlapBatcher::Order() {
    Finish();
    return order_;
}

}  // namespace eng
