// The interface's and the effects' quads are regrouped by texture only where no overlap forbids
// it: checked on hand-made layouts and on a seeded random heap of boxes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/OverlapBatcher.h"

namespace eng {
namespace {

// Quads go in one by one as a key and a box, and come out as batches: runs of one key, each a
// first/count range into a drawing order of quad indices. Both tests call Begin, then Add for each
// quad, then read Batches and Order. The table test compares the result with exact batches. The
// random test knows no right answer and checks rules instead: each quad drawn once, under its own
// key, with overlapping pairs still in the order they were added.
struct Quad {
    uint32_t key;
    OverlapBatcher::Box box;
};
struct Expected {
    uint32_t key;
    std::vector<uint32_t> quads;
};

std::vector<Expected> Regroup(const std::vector<Quad>& quads) {
    OverlapBatcher batcher;
    batcher.Begin();
    for (const Quad& q : quads) batcher.Add(q.key, q.box);
    std::vector<Expected> out;
    for (const OverlapBatcher::Batch& b : batcher.Batches()) {
        Expected e{b.key, {}};
        // Order() holds indices in the order of Add, so a 2 in an expected batch means the third
        // quad added.
        for (uint32_t i = b.first; i < b.first + b.count; ++i) e.quads.push_back(batcher.Order()[i]);
        out.push_back(e);
    }
    return out;
}

TEST(OverlapBatcher, GathersWhatDoesNotOverlapAndKeepsTheOrderOfWhatDoes) {
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        std::vector<Expected> batches;
    };
    // In the second case quad 2 (10..20) overlaps quad 1 (5..15). Joining quad 0's batch would
    // draw it too early, so two keys make three batches.
    const Case cases[] = {
        {"two buttons: panels, then texts",
         {{0, {0, 0, 10, 10}}, {1, {2, 2, 8, 8}}, {0, {20, 0, 30, 10}}, {1, {22, 2, 28, 8}}},
         {{0, {0, 2}}, {1, {1, 3}}}},
        {"a quad over the one between stays after it",
         {{0, {0, 0, 10, 10}}, {1, {5, 5, 15, 15}}, {0, {10, 10, 20, 20}}},
         {{0, {0}}, {1, {1}}, {0, {2}}}},
        {"quads that only touch do not overlap",
         {{0, {0, 0, 10, 10}}, {1, {10, 0, 20, 10}}, {0, {20, 0, 30, 10}}},
         {{0, {0, 2}}, {1, {1}}}},
        {"a run's outline is not its quads: a quad between them moves past",
         {{1, {4, 4, 5, 5}}, {0, {0, 0, 1, 1}}, {0, {9, 9, 10, 10}}, {1, {6, 6, 7, 7}}},
         {{1, {0, 3}}, {0, {1, 2}}}},
        {"the newest run of the key takes the quad",
         {{0, {0, 0, 1, 1}}, {1, {0, 0, 1, 1}}, {0, {0, 0, 1, 1}}, {2, {5, 5, 6, 6}}, {0, {8, 8, 9, 9}}},
         {{0, {0}}, {1, {1}}, {0, {2, 4}}, {2, {3}}}},
        {"nothing at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Expected> got = Regroup(c.quads);
        // Stops the case on a wrong count, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(got.size(), c.batches.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, c.batches[i].key) << "batch " << i;
            EXPECT_EQ(got[i].quads, c.batches[i].quads) << "batch " << i;
        }
    }
}

TEST(OverlapBatcher, EveryOverlappingPairKeepsItsOrderInARandomHeap) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.0f, 100.0f), size(1.0f, 25.0f);
    std::uniform_int_distribution<uint32_t> key(0, 3);
    OverlapBatcher batcher;
    for (int round = 0; round < 20; ++round) {
        std::vector<Quad> quads;
        for (int i = 0; i < 200; ++i) {
            const float x = at(random), y = at(random);
            // Braces evaluate left to right, so key, width and height come from the generator in a
            // fixed order.
            quads.push_back(Quad{key(random), {x, y, x + size(random), y + size(random)}});
        }
        batcher.Begin();   // the same batcher again: nothing of the last list is left
        for (const Quad& q : quads) batcher.Add(q.key, q.box);
        // The place of each quad in the drawing order; -1 means not drawn yet, which is how a
        // second drawing is noticed.
        std::vector<int> position(quads.size(), -1);
        int n = 0;
        for (const OverlapBatcher::Batch& b : batcher.Batches())
            for (uint32_t i = b.first; i < b.first + b.count; ++i) {
                const uint32_t q = batcher.Order()[i];
                ASSERT_LT(q, quads.size());
                EXPECT_EQ(position[q], -1) << "quad " << q << " drawn twice";
                EXPECT_EQ(quads[q].key, b.key);
                position[q] = n++;
            }
        ASSERT_EQ(n, static_cast<int>(quads.size()));
        for (std::size_t i = 0; i < quads.size(); ++i)
            for (std::size_t j = i + 1; j < quads.size(); ++j) {
                const auto& a = quads[i].box;
                const auto& b = quads[j].box;
                // Strict comparisons, so boxes sharing only an edge are free to swap, as in the
                // table's touching case.
                const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
                if (overlap) {
                    EXPECT_LT(position[i], position[j]) << "quads " << i << " and " << j;
                }
            }
        // A batcher that merged nothing would pass every check above; this one fails it.
        EXPECT_LT(batcher.Batches().size(), quads.size());
    }
}

}  // namespace
}  // namespace eng
