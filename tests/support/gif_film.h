#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gif_lib.h>

// Films read back with giflib, as a viewer shows them, for the tests of what writes them.

/// One image of a film: its rectangle, its control block and its colour indices.
struct TFilmImage {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    GraphicsControlBlock Control{};
    std::vector<uint8_t> Indices;
};

/// A whole film: the screen, the global colour table, the loop count and every image.
struct TReadFilm {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Colours; // the global colour table
    int LoopCount = -1;            // from the NETSCAPE2.0 block; -1 without one
    std::vector<TFilmImage> Images;
    /// What a viewer shows after each image: the image laid over the picture before it, its
    /// transparent pixels letting the picture before show through.
    std::vector<std::vector<uint32_t>> Shown;
};

/// Reads the film at Path; throws std::runtime_error when giflib cannot, or when an image has a
/// colour table of its own, is interlaced or leaves the screen.
TReadFilm ReadFilm(const std::string& path);
