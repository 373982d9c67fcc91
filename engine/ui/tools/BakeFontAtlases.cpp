// paperfall_font_atlases: bakes a font's two glyph atlases on the build machine, for the web
// page to carry instead of baking them at its start.
//   paperfall_font_atlases FONT.ttf OUT.bin
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/ui/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: paperfall_font_atlases FONT.ttf OUT.bin\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    eng::Font baked;
    if (font.empty() || !baked.Load(font.data(), font.size(), argv[1])) {
        std::fprintf(stderr, "paperfall_font_atlases: %s is no font this engine can load\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes = baked.SavedAtlases();
    const std::string part = std::string(argv[2]) + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out || std::rename(part.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "paperfall_font_atlases: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
