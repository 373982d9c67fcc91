// Small textures kept as layers of GL array textures, one array per size, so that meshes with
// different textures of one size (the nine note faces) draw in one call: each vertex names its
// layer. An image gets a layer the first time a frame asks for it and keeps it while it is
// drawn; a layer unused for a while is given to the next image. Private to engine/render; needs
// the renderer's GL context.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/MipChain.h"

namespace eng {

class TextureLayers {
public:
    // Images of more pixels than this stay ordinary textures (an array holds many of them).
    static constexpr int MaxPixels = 256 * 256;

    struct Place {
        uint32_t texture = 0;   // the GL array texture
        float layer = 0.0f;
    };

    TextureLayers();
    ~TextureLayers();
    TextureLayers(const TextureLayers&) = delete;
    TextureLayers& operator=(const TextureLayers&) = delete;

    // Whether image (null: plain white) can live in a layer.
    static bool Fits(const Image* image);
    // Keeps a layer for image during this frame; -1 when none can be had (the GL limit on layers
    // is reached). Reserve everything a frame draws this way before the first Upload: a full
    // array grows, and growing empties its layers.
    int Reserve(const Image* image, uint64_t frame);
    // Where a reserved image lies, its pixels uploaded first when they are new or have changed
    // since. True in uploaded when it uploaded.
    Place Upload(int handle, const Image* image, bool& uploaded);
    // Gives up the layers no frame asked for during the last unusedFrames frames.
    void Evict(uint64_t frame, uint64_t unusedFrames);
    // Frees the GL textures; call while the context is current.
    void Clear();

private:
    struct Slot {
        uint64_t imageId = 0;      // 0: free
        uint32_t version = 0;
        bool uploaded = false;
        uint64_t lastUsed = 0;
    };
    struct Group {
        int width = 0, height = 0, levels = 0;
        uint32_t texture = 0;
        std::vector<Slot> slots;   // as many as the array has layers
    };
    int GroupFor(int width, int height);
    void Grow(Group& group);

    std::vector<Group> groups_;
    std::unordered_map<uint64_t, int> handles_;   // image id -> its group and slot (see Reserve)
    Image white_;                                  // what an untextured mesh samples
    MipChain mips_;
    int layerLimit_ = 0;
};

}  // namespace eng
