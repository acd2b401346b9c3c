/*
 * Reduces weighted colours to a small palette. ChooseColours cleans and merges the input, places
 * the fixed colours, lets MedianCut propose the others and has KMeansRound move those until they
 * settle or the rounds run out. TMoments serves both steps: its sums give a group's error and
 * mean, and one half of a split follows from the whole by subtraction. Boxes are ranges of one
 * shared vector, and CutPoint reorders only the range it cuts, so the other boxes stay valid.
 */
#include "platform/median_cut.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

#include "platform/gif_palette.h"

namespace {

constexpr int KMeansRounds = 8;
// Red, green and blue in 0x00RRGGBB; the position here is the channel number used in Sum and
// Squares.
constexpr std::array<int, 3> Shifts = {16, 8, 0};

// The weight, the weighted sums and the weighted sums of squares of the three channels.
struct TMoments {
    uint64_t Weight = 0;
    std::array<uint64_t, 3> Sum{};
    std::array<uint64_t, 3> Squares{};

    void Add(const TWeightedColour& entry) {
        Weight += entry.Weight;
        for (size_t c = 0; c < 3; ++c) {
            const uint64_t value = TGifPalette::Channel(entry.Colour, Shifts[c]);
            Sum[c] += entry.Weight * value;
            // The largest square is 255 x 255 = 65025, so the 64-bit sums stay exact up to a total
            // weight of about 2.8e14.
            Squares[c] += entry.Weight * value * value;
        }
    }
    // The part must consist of entries already counted here, or the unsigned sums would wrap.
    TMoments Minus(const TMoments& part) const {
        TMoments rest = *this;
        rest.Weight -= part.Weight;
        for (size_t c = 0; c < 3; ++c) {
            rest.Sum[c] -= part.Sum[c];
            rest.Squares[c] -= part.Squares[c];
        }
        return rest;
    }
    // The weighted squared distance from the mean, worked out from the sums alone. Values 10 and
    // 20 of weight 1 give 500 - 30 x 30 / 2 = 50, which is 25 + 25. The weight must not be zero.
    double Error(size_t channel) const {
        const double sum = static_cast<double>(Sum[channel]);
        return static_cast<double>(Squares[channel]) - sum * sum / static_cast<double>(Weight);
    }
    double Error() const { return Error(0) + Error(1) + Error(2); }
    uint32_t Mean() const {
        uint32_t colour = 0;
        for (size_t c = 0; c < 3; ++c) {
            // Integer division rounded to the nearest, halves upwards: a sum of 5 with weight 2
            // gives (10 + 2) / 4 = 3. A zero weight would divide by zero.
            const uint64_t mean = (2 * Sum[c] + Weight) / (2 * Weight);
            colour |= static_cast<uint32_t>(mean) << Shifts[c];
        }
        return colour;
    }
};

// The entries from Begin up to but not including End, with their moments.
struct TBox {
    size_t Begin = 0;
    size_t End = 0;
    TMoments Moments;
};

TMoments MomentsOf(std::span<const TWeightedColour> entries) {
    TMoments moments;
    for (const TWeightedColour& entry : entries) {
        moments.Add(entry);
    }
    return moments;
}

// Sorts the box along its widest-spread channel and returns where the two halves have the
// least squared error together.
size_t CutPoint(std::vector<TWeightedColour>& entries, const TBox& box) {
    size_t channel = 0;
    for (size_t c = 1; c < 3; ++c) {
        if (box.Moments.Error(c) > box.Moments.Error(channel)) {
            channel = c;
        }
    }
    const int shift = Shifts[channel];
    std::sort(entries.begin() + static_cast<ptrdiff_t>(box.Begin),
              entries.begin() + static_cast<ptrdiff_t>(box.End),
              [shift](const TWeightedColour& a, const TWeightedColour& b) {
                  const int32_t x = TGifPalette::Channel(a.Colour, shift);
                  const int32_t y = TGifPalette::Channel(b.Colour, shift);
                  // Entries with the same channel value are ordered by their whole colour, because
                  // std::sort promises no order for equal ones.
                  return x != y ? x < y : a.Colour < b.Colour;
              });
    TMoments low;
    // A valid cut to fall back on: with at least two entries, which MedianCut checks, both halves
    // have one.
    size_t best = box.Begin + 1;
    double bestError = std::numeric_limits<double>::infinity();
    // Stops before the last entry, since a cut behind it would leave an upper half of weight zero.
    for (size_t i = box.Begin; i + 1 < box.End; ++i) {
        low.Add(entries[i]);
        if (TGifPalette::Channel(entries[i].Colour, shift) ==
            TGifPalette::Channel(entries[i + 1].Colour, shift)) {
            continue; // cut only between different values of the channel
        }
        // The lower half grows entry by entry and the upper is the rest, so one pass is enough.
        // For values 0, 10 and 100 of weight 1, cutting after 0 costs 4050 and after 10 only 50,
        // so the cut goes before 100.
        const double error = low.Error() + box.Moments.Minus(low).Error();
        if (error < bestError) {
            bestError = error;
            best = i + 1;
        }
    }
    return best;
}

// Needs at least one entry, and gives at least one colour even for a count of 0; ChooseColours
// returns early in both cases.
std::vector<uint32_t> MedianCut(std::vector<TWeightedColour>& entries, size_t count) {
    std::vector<TBox> boxes = {{0, entries.size(), MomentsOf(entries)}};
    while (boxes.size() < count) {
        size_t widest = 0;
        for (size_t i = 1; i < boxes.size(); ++i) {
            if (boxes[i].Moments.Error() > boxes[widest].Moments.Error()) {
                widest = i;
            }
        }
        // A copy, because the slot is overwritten and push_back may move the boxes while the old
        // range and moments are still needed.
        const TBox box = boxes[widest];
        // When the box with the largest error cannot be split usefully, the result has fewer
        // colours than asked for.
        if (box.End - box.Begin < 2 || box.Moments.Error() <= 0.0) {
            break;
        }
        const size_t cut = CutPoint(entries, box);
        const std::span<const TWeightedColour> all(entries);
        boxes[widest] = {box.Begin, cut, MomentsOf(all.subspan(box.Begin, cut - box.Begin))};
        boxes.push_back({cut, box.End, box.Moments.Minus(boxes[widest].Moments)});
    }
    std::vector<uint32_t> means;
    for (const TBox& box : boxes) {
        means.push_back(box.Moments.Mean());
    }
    return means;
}

// The index of the nearest colour, the lower one on a tie. The pictures have a few thousand
// colours, so trying every one is quicker than building a palette's lookup in each round.
size_t NearestIndex(const std::vector<uint32_t>& colours, uint32_t colour) {
    size_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint32_t distance = TGifPalette::Distance(colour, colours[i]);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Each free colour moves to the mean of the entries nearest to it, unless that mean is a colour
// the palette already has; false when no colour moved.
bool KMeansRound(std::span<const TWeightedColour> entries, std::vector<uint32_t>& colours,
                 size_t fixedCount) {
    std::vector<TMoments> clusters(colours.size());
    for (const TWeightedColour& entry : entries) {
        clusters[NearestIndex(colours, entry.Colour)].Add(entry);
    }
    std::set<uint32_t> taken(colours.begin(), colours.end());
    bool moved = false;
    for (size_t i = fixedCount; i < colours.size(); ++i) {
        // No entry is nearest to this colour, so it has no mean and stays where it is.
        if (clusters[i].Weight == 0) {
            continue;
        }
        const uint32_t mean = clusters[i].Mean();
        if (mean != colours[i] && !taken.contains(mean)) {
            // Kept up to date within the round, so that two colours cannot move to the same mean.
            taken.erase(colours[i]);
            taken.insert(mean);
            colours[i] = mean;
            moved = true;
        }
    }
    return moved;
}

} // namespace

std::vector<uint32_t> ChooseColours(std::span<const TWeightedColour> colours,
                                    std::span<const uint32_t> fixed, size_t count) {
    std::vector<TWeightedColour> entries;
    for (const TWeightedColour& entry : colours) {
        // Entries of weight zero would allow groups of weight zero, by which Error and Mean cannot
        // divide.
        if (entry.Weight > 0) {
            // Clearing the top byte lets entries that differ only there merge below.
            entries.push_back({entry.Colour & 0x00FFFFFF, entry.Weight});
        }
    }
    std::sort(
        entries.begin(), entries.end(),
        [](const TWeightedColour& a, const TWeightedColour& b) { return a.Colour < b.Colour; });
    std::vector<TWeightedColour> merged;
    // Sorting has put equal colours side by side, so comparing with the last merged one finds
    // every duplicate.
    for (const TWeightedColour& entry : entries) {
        if (!merged.empty() && merged.back().Colour == entry.Colour) {
            merged.back().Weight += entry.Weight;
        } else {
            merged.push_back(entry);
        }
    }

    std::vector<uint32_t> chosen;
    std::set<uint32_t> taken;
    for (uint32_t colour : fixed) {
        // The size is tested first, so that a fixed colour beyond the count does not enter taken.
        if (chosen.size() < count && taken.insert(colour & 0x00FFFFFF).second) {
            chosen.push_back(colour & 0x00FFFFFF);
        }
    }
    const size_t fixedCount = chosen.size();
    if (merged.empty() || fixedCount == count) {
        return chosen;
    }
    for (uint32_t colour : MedianCut(merged, count - fixedCount)) {
        // A mean that equals a colour already chosen is dropped, not replaced, so the palette may
        // come out smaller than count.
        if (taken.insert(colour).second) {
            chosen.push_back(colour);
        }
    }
    for (int round = 0; round < KMeansRounds; ++round) {
        if (!KMeansRound(merged, chosen, fixedCount)) {
            break;
        }
    }
    return chosen;
}
