// The arrays start with four layers and double when full, up to the context's limit.
#include "engine/render/TextureLayers.h"

#include <algorithm>

#include "engine/render/GlApi.h"

namespace eng {
namespace {
// Hands out layers of GL array textures to small images, with one group of slots per image size.
// Reserve finds or makes a slot and returns a handle, and Upload turns that handle into a texture
// and layer, sending the pixels when the slot's copy is out of date. Groups and slots are appended
// but not reordered, so a handle outlives growth until Evict frees its slot or Clear drops
// everything.
constexpr int FirstLayers = 4;
// Group 2, slot 5 becomes 2 * 65536 + 5 = 131077. Grow caps the layers at 1 << SlotBits so that a
// slot number cannot spill into the group bits.
constexpr int SlotBits = 16;   // a handle is group << SlotBits | slot
}  // namespace

TextureLayers::TextureLayers() : white_(1, 1, Rgba8{255, 255, 255, 255}) {}

// Deletes no GL textures, so Clear has to run before this while the context is current.
TextureLayers::~TextureLayers() = default;

bool TextureLayers::Fits(const Image* image) {
    if (!image) return true;
    image->Painted();
    // The limit is on the area, not the sides: 512 x 128 is exactly 65536 pixels and still fits.
    return !image->IsEmpty() && image->width * image->height <= MaxPixels &&
           image->pixels.size() >= static_cast<std::size_t>(image->width) * image->height * 4;
}

// Returns an index, not a reference, because a later push_back may move the groups in memory.
int TextureLayers::GroupFor(int width, int height) {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].width == width && groups_[i].height == height) return static_cast<int>(i);
    Group g;
    g.width = width;
    g.height = height;
    g.levels = MipChain::LevelCount(width, height);
    groups_.push_back(std::move(g));
    return static_cast<int>(groups_.size() - 1);
}

void TextureLayers::Grow(Group& group) {
    // The limit is asked for at the first growth, when a context is needed anyway; 0 means not
    // asked yet.
    if (layerLimit_ == 0) {
        GLint limit = 0;
        glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &limit);
        layerLimit_ = std::clamp(static_cast<int>(limit), 1, 1 << SlotBits);
    }
    // Sizes go 4, 8, 16 and so on, cut off at the limit. Reserve does not call this for a group
    // already there.
    const int layers = std::min(layerLimit_, group.slots.empty() ? FirstLayers : static_cast<int>(group.slots.size()) * 2);
    if (group.texture) glDeleteTextures(1, &group.texture);
    glGenTextures(1, &group.texture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, group.texture);
    SampleMipmappedAndClamped(GL_TEXTURE_2D_ARRAY);
    // Sampling stops at the last level allocated below, so the array is complete even if the chain
    // ends before 1 x 1.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, group.levels - 1);
    int w = group.width, h = group.height;
    for (int level = 0; level < group.levels; ++level) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, w, h, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // The new array is empty: every image in it goes up again when next drawn.
    for (Slot& s : group.slots) s.uploaded = false;
    // New free slots go on the end, so existing handles keep their layer numbers.
    group.slots.resize(static_cast<std::size_t>(layers));
}

int TextureLayers::Reserve(const Image* image, uint64_t frame) {
    const Image& img = image ? *image : white_;
    if (auto it = handles_.find(img.Id()); it != handles_.end()) {
        groups_[static_cast<std::size_t>(it->second >> SlotBits)].slots[static_cast<std::size_t>(it->second & ((1 << SlotBits) - 1))].lastUsed = frame;
        return it->second;
    }
    const int g = GroupFor(img.width, img.height);
    Group& group = groups_[static_cast<std::size_t>(g)];
    auto free = std::find_if(group.slots.begin(), group.slots.end(), [](const Slot& s) { return s.imageId == 0; });
    if (free == group.slots.end()) {
        if (layerLimit_ != 0 && static_cast<int>(group.slots.size()) >= layerLimit_) return -1;
        // Growing resizes the vector and invalidates free, so the old size is kept: it is the
        // index of the first new slot.
        const std::size_t used = group.slots.size();
        Grow(group);
        free = group.slots.begin() + static_cast<std::ptrdiff_t>(used);
    }
    *free = Slot{img.Id(), img.version, false, frame};
    const int handle = g << SlotBits | static_cast<int>(free - group.slots.begin());
    handles_.emplace(img.Id(), handle);
    return handle;
}

TextureLayers::Place TextureLayers::Upload(int handle, const Image* image, bool& uploaded) {
    const Image& img = image ? *image : white_;
    Group& group = groups_[static_cast<std::size_t>(handle >> SlotBits)];
    const int layer = handle & ((1 << SlotBits) - 1);
    Slot& slot = group.slots[static_cast<std::size_t>(layer)];
    uploaded = false;
    // A new slot already holds the image's version, so the uploaded flag is what forces the first
    // upload. The handle must be one Reserve gave for this image, not -1.
    if (!slot.uploaded || slot.version != img.version) {
        mips_.Build(img);
        glBindTexture(GL_TEXTURE_2D_ARRAY, group.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int level = 0; level < mips_.Levels() && level < group.levels; ++level)
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, mips_.Width(level), mips_.Height(level), 1, GL_RGBA,
                            GL_UNSIGNED_BYTE, mips_.Pixels(level));
        slot.uploaded = true;
        slot.version = img.version;
        uploaded = true;
    }
    return Place{group.texture, static_cast<float>(layer)};
}

void TextureLayers::Evict(uint64_t frame, uint64_t unusedFrames) {
    for (Group& group : groups_)
        for (Slot& s : group.slots)
            if (s.imageId != 0 && frame - s.lastUsed > unusedFrames) {
                handles_.erase(s.imageId);
                s = Slot{};
            }
}

void TextureLayers::Clear() {
    for (Group& group : groups_)
        if (group.texture) glDeleteTextures(1, &group.texture);
    // Handles index into the groups, so both are emptied together.
    groups_.clear();
    handles_.clear();
}

}  // namespace eng
