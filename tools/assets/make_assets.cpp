// make-assets OUTPUT_DIR: paints the field picture, the seven obstacle sprites and the program's
// icon at its sizes and writes them into OUTPUT_DIR, the icons into OUTPUT_DIR/icons. The
// pictures are made from fixed seeds, so every run writes the same bytes.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "ant_icon.h"
#include "background.h"
#include "image_files.h"
#include "obstacles.h"

namespace {

struct SpriteFile {
    const char* name;
    Image (*make)();
};

constexpr SpriteFile kSprites[] = {
    {"obstacle-11-pale-pebble.png", MakePalePebble},
    {"obstacle-12-grey-stone.png", MakeGreyStone},
    {"obstacle-13-flat-stone.png", MakeFlatStone},
    {"obstacle-14-snail-shell.png", MakeSnailShell},
    {"obstacle-15-leaf.png", MakeLeaf},
    {"obstacle-16-stone.png", MakeStone},
    {"obstacle-17-bluish-stone.png", MakeBluishStone},
};

/// The sizes of the icon in the desktop's icon theme.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-assets OUTPUT_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        WriteJpeg(dir + "/background.jpg", MakeBackground(), 90);
        for (const SpriteFile& sprite : kSprites) {
            WritePng(dir + "/" + sprite.name, sprite.make());
        }
        std::filesystem::create_directories(dir + "/icons");
        for (const int size : kIconSizes) {
            WritePng(dir + "/icons/wuselgarten-" + std::to_string(size) + ".png",
                     MakeAntIcon(size));
        }
    } catch (const std::exception& e) {
        std::cerr << "make-assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
