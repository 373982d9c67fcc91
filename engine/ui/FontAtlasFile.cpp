// The atlases as bytes: a header naming the font, each atlas's size and glyph boxes, then its
// two used channels (red: the outline distance, alpha: the coverage) packed as runs. Most of an
// atlas is one value (far outside every glyph), so 2.6 MB of pixels pack to a small part of that.
#include <cstring>

#include "engine/ui/FontAtlas.h"

namespace eng {

namespace {

constexpr uint32_t Magic = 0x54414650;   // "PFAT"
// ReadAtlases accepts only this exact number, so raise it whenever the layout changes; Load then
// bakes instead of misreading older bytes.
constexpr uint32_t Version = 1;

// Collects the file in memory. The type passed to Put decides how many bytes are written, so each
// call must match a Get of the same type in Reader.
class Writer {
public:
    template <class T>
    void Put(T v) {
        // Values are copied in the machine's own byte order, so the bytes suit only readers with
        // the same order.
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof v);
    }
    // A run of 2..129 equal bytes is (126 + n, byte); up to 128 others are (n - 1, bytes...).
    void PackChannel(const Image& image, int channel) {
        const std::size_t count = image.pixels.size() / 4;
        const auto at = [&](std::size_t i) { return image.pixels[i * 4 + static_cast<std::size_t>(channel)]; };
        std::vector<uint8_t> packed;
        std::size_t i = 0;
        // The bytes 7 7 7 9 8 8 pack to (129, 7), (0, 9), (128, 8). Run heads lie in 128..255 and
        // literal heads in 0..127, so the head alone tells them apart.
        while (i < count) {
            std::size_t run = 1;
            while (i + run < count && run < 129 && at(i + run) == at(i)) ++run;
            if (run >= 2) {
                packed.push_back(static_cast<uint8_t>(126 + run));
                packed.push_back(at(i));
                i += run;
                continue;
            }
            std::size_t literal = 1;
            // A literal stops just before the next equal pair, so that the pair can start a run of
            // its own.
            while (i + literal < count && literal < 128 && !(i + literal + 1 < count && at(i + literal) == at(i + literal + 1)))
                ++literal;
            packed.push_back(static_cast<uint8_t>(literal - 1));
            for (std::size_t k = 0; k < literal; ++k) packed.push_back(at(i + k));
            i += literal;
        }
        // The packed length goes first, so the reader can mark off the channel before decoding it.
        Put(static_cast<uint32_t>(packed.size()));
        out.insert(out.end(), packed.begin(), packed.end());
    }
    std::vector<uint8_t> out;
};

// Walks the bytes front to back and checks what is left before each read. After a false result the
// position and the output may be half advanced, so the caller must give up the whole read.
class Reader {
public:
    Reader(const uint8_t* bytes, std::size_t size) : p_(bytes), end_(bytes + size) {}
    template <class T>
    bool Get(T& v) {
        if (static_cast<std::size_t>(end_ - p_) < sizeof v) return false;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return true;
    }
    // Fills one channel of an image that already has its final size; the other three bytes of each
    // pixel stay as they are.
    bool UnpackChannel(Image& image, int channel) {
        uint32_t packedSize = 0;
        if (!Get(packedSize) || static_cast<std::size_t>(end_ - p_) < packedSize) return false;
        const uint8_t* p = p_;
        const uint8_t* end = p_ + packedSize;
        // Moves past the whole channel at once; decoding below stays between p and end and cannot
        // run into the next channel.
        p_ = end;
        const std::size_t count = image.pixels.size() / 4;
        std::size_t i = 0;
        while (p < end) {
            const uint8_t head = *p++;
            if (head >= 128) {
                const std::size_t run = head - 126u;
                // Rejects a run whose value byte is missing or that would write past the last
                // pixel.
                if (p == end || i + run > count) return false;
                for (std::size_t k = 0; k < run; ++k) image.pixels[(i + k) * 4 + static_cast<std::size_t>(channel)] = *p;
                ++p;
                i += run;
            } else {
                const std::size_t literal = head + 1u;
                if (static_cast<std::size_t>(end - p) < literal || i + literal > count) return false;
                for (std::size_t k = 0; k < literal; ++k) image.pixels[(i + k) * 4 + static_cast<std::size_t>(channel)] = p[k];
                p += literal;
                i += literal;
            }
        }
        // The packed data must cover the image exactly; ending early counts as damage too.
        return i == count;
    }
    bool AtEnd() const { return p_ == end_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// ReadOne reads these fields back in the same order, so change the two together. The glyph count
// is not stored here, because SaveAtlases writes it once for both atlases.
void SaveOne(Writer& w, const Atlas& atlas) {
    w.Put(atlas.size.width);
    w.Put(atlas.size.height);
    w.Put(atlas.size.bakeSize);
    for (const AtlasGlyph& g : atlas.glyphs) {
        for (int v : {g.x0, g.y0, g.x1, g.y1}) w.Put(v);
        for (float v : {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y}) w.Put(v);
        w.Put(static_cast<uint8_t>(g.blank ? 1 : 0));
    }
    w.PackChannel(atlas.image.Painted(), 0);
    w.PackChannel(atlas.image, 3);
}

bool ReadOne(Reader& r, std::size_t glyphs, AtlasSize expected, Atlas& atlas) {
    AtlasSize size{};
    if (!r.Get(size.width) || !r.Get(size.height) || !r.Get(size.bakeSize)) return false;
    // Exact float comparison works because bakeSize is copied bit for bit. Atlases baked with
    // other specs are refused, as Quad scales by these sizes.
    if (size.width != expected.width || size.height != expected.height || size.bakeSize != expected.bakeSize) return false;
    atlas.size = size;
    // The count comes from the caller and has already been matched with the header, so damaged
    // bytes cannot ask for a huge allocation.
    atlas.glyphs.assign(glyphs, AtlasGlyph{});
    for (AtlasGlyph& g : atlas.glyphs) {
        // Read as a byte and checked to be 0 or 1 before it becomes a bool.
        uint8_t blank = 0;
        if (!r.Get(g.x0) || !r.Get(g.y0) || !r.Get(g.x1) || !r.Get(g.y1) || !r.Get(g.uvMin.x) || !r.Get(g.uvMin.y) ||
            !r.Get(g.uvMax.x) || !r.Get(g.uvMax.y) || !r.Get(blank) || blank > 1)
            return false;
        g.blank = blank == 1;
    }
    // The atlas's fill outside every glyph: far from any edge, uncovered.
    atlas.image.Resize(size.width, size.height, Rgba8{255, 255, 255, 0});
    if (!r.UnpackChannel(atlas.image, 0) || !r.UnpackChannel(atlas.image, 3)) return false;
    atlas.image.MarkChanged();
    return true;
}

}  // namespace

uint64_t FontFingerprint(const uint8_t* data, std::size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    // Mixes in the length as a last step. The multiplications wrap modulo 2^64, which is well
    // defined for unsigned integers.
    return h ^ static_cast<uint64_t>(size);
}

std::vector<uint8_t> SaveAtlases(const Atlas& small, const Atlas& large, uint64_t fingerprint) {
    Writer w;
    w.Put(Magic);
    w.Put(Version);
    w.Put(fingerprint);
    w.Put(static_cast<uint32_t>(small.glyphs.size()));
    SaveOne(w, small);
    SaveOne(w, large);
    // The move is needed because out is a member: returning it plainly would copy the whole
    // buffer.
    return std::move(w.out);
}

bool ReadAtlases(const uint8_t* bytes, std::size_t size, uint64_t fingerprint, std::size_t glyphs, Atlas& small,
                 Atlas& large) {
    if (!bytes) return false;
    Reader r(bytes, size);
    uint32_t magic = 0, version = 0, count = 0;
    uint64_t font = 0;
    if (!r.Get(magic) || !r.Get(version) || !r.Get(font) || !r.Get(count)) return false;
    if (magic != Magic || version != Version || font != fingerprint || count != glyphs) return false;
    // Both atlases are read into locals and moved out only after every check, including that no
    // bytes are left over, so the caller never gets one new atlas and one old.
    Atlas readSmall, readLarge;
    if (!ReadOne(r, glyphs, fontatlas::SmallSpec, readSmall) || !ReadOne(r, glyphs, fontatlas::LargeSpec, readLarge) ||
        !r.AtEnd())
        return false;
    small = std::move(readSmall);
    large = std::move(readLarge);
    return true;
}

}  // namespace eng
