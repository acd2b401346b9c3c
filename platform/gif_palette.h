#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The colour table of a GIF film and its nearest-colour lookup. The colour space is cut into
// 32 x 32 x 32 cells; each cell keeps the palette entries that can be nearest to some colour in
// it, sorted by how near they can come, so a lookup tries a few entries and always finds the
// truly nearest one (squared RGB distance, the lower index on a tie). A colour of the palette
// therefore maps to itself.
class TGifPalette {
public:
    /// The largest palette: one index of a GIF colour table stays free for transparency.
    static constexpr size_t MaxColours = 255;

    /// Colours as 0x00RRGGBB (the top byte is ignored); throws std::invalid_argument when there
    /// are none, more than MaxColours, or the same colour twice.
    explicit TGifPalette(std::vector<uint32_t> colours);

    const std::vector<uint32_t>& Colours() const { return colours_; }

    /// The index of the colour nearest to the pixel 0x00RRGGBB (the top byte is ignored).
    uint8_t Nearest(uint32_t pixel) const {
        const uint32_t cell =
            ((pixel >> 9) & 0x7C00) | ((pixel >> 6) & 0x03E0) | ((pixel >> 3) & 0x001F);
        const TCandidate* candidate = candidates_.data() + cellStart_[cell];
        const TCandidate* const end = candidates_.data() + cellStart_[cell + 1];
        uint8_t best = candidate->Index;
        if (end - candidate == 1) {
            return best;
        }
        uint32_t bestDistance = Distance(pixel, colours_[best]);
        for (++candidate; candidate != end && candidate->NearestDistance <= bestDistance;
             ++candidate) {
            const uint32_t distance = Distance(pixel, colours_[candidate->Index]);
            if (distance < bestDistance || (distance == bestDistance && candidate->Index < best)) {
                best = candidate->Index;
                bestDistance = distance;
            }
        }
        return best;
    }

    /// The squared RGB distance of two colours 0x00RRGGBB (the top bytes are ignored).
    static uint32_t Distance(uint32_t a, uint32_t b) {
        const int32_t red = Channel(a, 16) - Channel(b, 16);
        const int32_t green = Channel(a, 8) - Channel(b, 8);
        const int32_t blue = Channel(a, 0) - Channel(b, 0);
        return static_cast<uint32_t>(red * red + green * green + blue * blue);
    }

    /// The channel of a colour 0x00RRGGBB at the shift 16 (red), 8 (green) or 0 (blue).
    static int32_t Channel(uint32_t colour, int shift) {
        return static_cast<int32_t>((colour >> shift) & 0xFF);
    }

private:
    struct TCandidate {
        uint32_t NearestDistance; // the least squared distance from the cell to the colour
        uint8_t Index;
    };

    std::vector<uint32_t> colours_;
    std::vector<uint32_t> cellStart_;    // 32768 + 1 offsets into candidates_
    std::vector<TCandidate> candidates_; // each cell's run, nearest first
};
