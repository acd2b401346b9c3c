/*
 * Tests a drawing surface that reads and writes the pixels of a bitmap, either its own or one
 * handed to it. MakeSurface builds small surfaces, Number gives their pixels distinct values, and
 * PixelsOf reads them back as rows that can be compared whole. A surface takes its sides from the
 * bitmap when UpdateRows runs, so a test that resizes the bitmap calls it before touching pixels.
 * Masks pass from BuildMask as a list of runs to DrawMasked, and TMemoryDC records what Present
 * hands over.
 */
#include "geometry/pxDrawing.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A device context in memory: keeps a copy of every bitmap it is given.
class TMemoryDC : public TDeviceContext {
public:
    void BlockCopy(const TBitmap& source) override {
        ++Copies;
        Width = source.Width();
        Height = source.Height();
        // The bitmap's pixels are read as one block without gaps between rows. The cast comes
        // before the product so that it is computed in size_t and not in 32 bits.
        Pixels.assign(source.Bits(), source.Bits() + static_cast<size_t>(Width) * Height);
    }

    // Counting the calls tells a missing or repeated copy apart from one that happens to leave the
    // same pixels.
    int Copies = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;
};

std::unique_ptr<TDrawing> MakeSurface(int32_t width, int32_t height) {
    auto surface = TDrawing::CreateOwned();
    surface->Bitmap().SetSize(width, height);
    // Must follow SetSize: until then the surface still has the sides of the empty bitmap, 0 x 0.
    surface->UpdateRows();
    return surface;
}

// Rows of pixel values, top row first.
using TRows = std::vector<std::vector<TPixel>>;

std::unique_ptr<TDrawing> MakeSurface(const TRows& rows) {
    const auto height = static_cast<int32_t>(rows.size());
    // The first row sets the width, so the other rows must be at least as long, or the loop below
    // reads past their end. No rows at all give a 0 x 0 surface.
    const auto width = height > 0 ? static_cast<int32_t>(rows[0].size()) : 0;
    auto surface = MakeSurface(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            surface->SetPixel(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
        }
    }
    return surface;
}

// Returns a copy, so a test can keep it as a snapshot and go on to change the surface.
TRows PixelsOf(const TDrawing& surface) {
    TRows rows(static_cast<size_t>(surface.Height()));
    for (int32_t y = 0; y < surface.Height(); ++y) {
        for (int32_t x = 0; x < surface.Width(); ++x) {
            rows[static_cast<size_t>(y)].push_back(surface.GetPixel(x, y));
        }
    }
    return rows;
}

// A distinct value for every pixel, so that a misplaced write shows.
void Number(TDrawing& surface, TPixel base) {
    for (int32_t y = 0; y < surface.Height(); ++y) {
        for (int32_t x = 0; x < surface.Width(); ++x) {
            // Values stay distinct as long as a row has at most 16 pixels. With base 0x10, the
            // pixel at x = 1, y = 1 gets 0x10 + 16 + 1 = 0x21.
            surface.SetPixel(x, y, base + static_cast<TPixel>(16 * y + x));
        }
    }
}

TEST(TDrawing, CreateOwnedStartsEmptyAndOwnsItsBitmap) {
    auto surface = TDrawing::CreateOwned();
    EXPECT_TRUE(surface->OwnsBitmap());
    // Compares addresses: both must be the same canvas object, not two equal ones.
    EXPECT_EQ(&surface->Canvas(), &surface->Bitmap().Canvas());
    EXPECT_EQ(surface->Width(), 0);
    EXPECT_EQ(surface->Height(), 0);
    surface->Present(); // no device context: nothing to copy to, and no fault
}

TEST(TDrawing, CreateOverABitmapDoesNotOwnIt) {
    TMemoryDC dc;
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    {
        // The surface lives in an inner block so that it is destroyed before the bitmap is looked
        // at again.
        TDrawing surface(&dc, &bitmap);
        EXPECT_FALSE(surface.OwnsBitmap());
        EXPECT_EQ(&surface.Bitmap(), &bitmap);
        EXPECT_EQ(&surface.Canvas(), &bitmap.Canvas());
        EXPECT_EQ(surface.Width(), 3);
        EXPECT_EQ(surface.Height(), 2);
        surface.SetPixel(2, 1, 0x123456);
        surface.Present();
        EXPECT_EQ(dc.Copies, 1) << "presented to the device context it was made with";
    }
    // the bitmap outlives the surface with its pixels
    EXPECT_EQ(bitmap.Width(), 3);
    // Row 1, column 2 is the pixel that SetPixel(2, 1) wrote through the surface.
    EXPECT_EQ(bitmap.ScanLine(1)[2], 0x123456u);
}

TEST(TDrawing, CreateWithoutABitmapIsEmpty) {
    TDrawing surface(nullptr, nullptr);
    EXPECT_EQ(surface.Width(), 0);
    EXPECT_EQ(surface.Height(), 0);
    EXPECT_FALSE(surface.OwnsBitmap());
}

TEST(TDrawing, RowsAddressTheBitmapFromTheTop) {
    auto surface = MakeSurface(4, 3);
    for (int32_t y = 0; y < 3; ++y) {
        // Compares pointers, so each line must be the bitmap's own memory and not a copy of it.
        EXPECT_EQ(surface->Line(y), surface->Bitmap().ScanLine(y));
    }
    // Two opposite corners of a 4 x 3 surface: swapped coordinates or rows counted from the bottom
    // would put at least one value elsewhere.
    surface->SetPixel(3, 0, 0xAA);
    surface->SetPixel(0, 2, 0xBB);
    EXPECT_EQ(surface->Bitmap().ScanLine(0)[3], 0xAAu);
    EXPECT_EQ(surface->Bitmap().ScanLine(2)[0], 0xBBu);
    EXPECT_EQ(surface->GetPixel(3, 0), 0xAAu);
    EXPECT_EQ(surface->GetPixel(0, 2), 0xBBu);
}

TEST(TDrawing, SizeFollowsTheBitmapOnlyAfterUpdateRows) {
    auto surface = MakeSurface(4, 3);
    // Resizes the bitmap behind the surface's back. Until UpdateRows runs, only the remembered
    // sides are read here, no pixels.
    surface->Bitmap().SetSize(6, 5);
    EXPECT_EQ(surface->Width(), 4);
    EXPECT_EQ(surface->Height(), 3);
    EXPECT_EQ(surface->Height(), 3);
    surface->UpdateRows();
    EXPECT_EQ(surface->Width(), 6);
    EXPECT_EQ(surface->Height(), 5);
    ASSERT_EQ(surface->Height(), 5);
    for (int32_t y = 0; y < 5; ++y) {
        EXPECT_EQ(surface->Line(y), surface->Bitmap().ScanLine(y));
    }
    // Shrinking needs the same call as growing; the sides must not stay at the largest size seen.
    surface->Bitmap().SetSize(2, 1);
    surface->UpdateRows();
    EXPECT_EQ(surface->Width(), 2);
    EXPECT_EQ(surface->Height(), 1);
    EXPECT_EQ(surface->Height(), 1);
}

TEST(TDrawing, SidesSetOneAtATimeInEitherOrder) {
    for (const bool widthFirst : {true, false}) {
        auto surface = TDrawing::CreateOwned();
        if (widthFirst) {
            // After the first setter one side is still 0 and the bitmap has no pixels. Both orders
            // must nevertheless end at 5 x 3.
            surface->Bitmap().SetWidth(5);
            surface->Bitmap().SetHeight(3);
        } else {
            surface->Bitmap().SetHeight(3);
            surface->Bitmap().SetWidth(5);
        }
        surface->UpdateRows();
        EXPECT_EQ(surface->Width(), 5);
        EXPECT_EQ(surface->Height(), 3);
        surface->Fill(7);
        // The last column of the last row, which shows that the fill reached the full size.
        EXPECT_EQ(surface->GetPixel(4, 2), 7u);
    }
}

TEST(TDrawing, GrowingTheBitmapKeepsItsPixels) {
    auto surface = MakeSurface(3, 2);
    Number(*surface, 0x100);
    const TRows before = PixelsOf(*surface);
    // Widening shifts the later rows in memory: row 1 began at the fourth pixel and now begins at
    // the fifth. Pixels must keep their coordinates, not their place in the block.
    surface->Bitmap().SetWidth(4);
    surface->Bitmap().SetHeight(3);
    surface->UpdateRows();
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            // Coordinates inside the old 3 x 2 area keep their value, and the added column and row
            // read as 0.
            const TPixel expected =
                (x < 3 && y < 2) ? before[static_cast<size_t>(y)][static_cast<size_t>(x)] : 0u;
            EXPECT_EQ(surface->GetPixel(x, y), expected) << x << ", " << y;
        }
    }
}

struct FillRectCase {
    const char* name;
    // Both corners belong to the rectangle: 2, 1, 2, 1 writes exactly one pixel.
    int32_t x1, y1, x2, y2;
    TRows expected; // 4 x 3, 0 = untouched, 9 = written
};

TEST(TDrawing, FillRectTable) {
    // Corners in the wrong order write nothing; they are not swapped.
    const std::vector<FillRectCase> cases = {
        {"one pixel", 2, 1, 2, 1, {{0, 0, 0, 0}, {0, 0, 9, 0}, {0, 0, 0, 0}}},
        {"2 x 2", 1, 1, 2, 2, {{0, 0, 0, 0}, {0, 9, 9, 0}, {0, 9, 9, 0}}},
        {"whole", 0, 0, 3, 2, {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}}},
        {"one row", 0, 2, 3, 2, {{0, 0, 0, 0}, {0, 0, 0, 0}, {9, 9, 9, 9}}},
        {"X2 < X1", 2, 0, 1, 2, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"Y2 < Y1", 0, 2, 3, 1, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const FillRectCase& c : cases) {
        auto surface = MakeSurface(4, 3);
        surface->FillRect(c.x1, c.y1, c.x2, c.y2, 9);
        EXPECT_EQ(PixelsOf(*surface), c.expected) << c.name;
    }
}

TEST(TDrawing, FillOnAnEmptySurfaceWritesNothing) {
    auto surface = MakeSurface(0, 0);
    surface->Fill(0xFFFFFFFFu);
    EXPECT_EQ(surface->Width(), 0);
    EXPECT_EQ(surface->Height(), 0);
}

TEST(TDrawing, FillWithAllBitsSet) {
    auto surface = MakeSurface(5, 4);
    surface->Fill(0xFFFFFFFFu);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            ASSERT_EQ(surface->GetPixel(x, y), 0xFFFFFFFFu) << x << ", " << y;
        }
    }
}

// K serves as the key and A as a pixel that differs from it.
constexpr TPixel K = 0x00ABCDEF;
constexpr TPixel A = 0x00123456;

struct MaskCase {
    const char* name;
    TRows pixels;
    TPixel key;
    // What the list holds before the call, to show that old runs are dropped and not added to.
    TCoordsArray before;
    // Each run is x, y and a length in bytes, four to a pixel: the row K, A, A at y = 0 gives 1,
    // 0, 8.
    TCoordsArray expected;
};

TEST(TDrawing, BuildMaskTable) {
    // Runs are found row by row and never join across rows, even where the pixels are neighbours
    // in memory: two full rows of two opaque pixels give two runs of 8 bytes. The row A, K, A, A,
    // K, K, A gives runs at x = 0, 2 and 6 with 4, 8 and 4 bytes.
    const std::vector<MaskCase> cases = {
        {"key then runs", {{K, A, A}, {A, K, A}}, K, {}, {{1, 0, 8}, {0, 1, 4}, {2, 1, 4}}},
        {"runs end with their row", {{A, A}, {A, A}}, K, {}, {{0, 0, 8}, {0, 1, 8}}},
        {"all key", {{K, K}, {K, K}}, K, {{0, 0, 8}, {1, 1, 4}}, {}},
        {"list is replaced", {{A, K}}, K, {{7, 7, 4}}, {{0, 0, 4}}},
        {"top byte alone is opaque", {{0, 0xFF000000u, 0}}, 0, {}, {{1, 0, 4}}},
        {"all 32 bits compared", {{0xFF000000u, 0}}, 0xFF000000u, {}, {{1, 0, 4}}},
        {"several runs in a row",
         {{A, K, A, A, K, K, A}},
         K,
         {},
         {{0, 0, 4}, {2, 0, 8}, {6, 0, 4}}},
    };
    for (const MaskCase& c : cases) {
        auto surface = MakeSurface(c.pixels);
        TCoordsArray runs = c.before;
        surface->BuildMask(c.key, runs);
        EXPECT_FALSE(surface->IsNotKey(c.key)) << c.name << ": the key is transparent from now on";
        EXPECT_EQ(runs, c.expected) << c.name;
    }
}

TEST(TDrawing, ScanRunsWithIsNotKey) {
    auto surface = MakeSurface({{A, K, A}});
    TCoordsArray keyed;
    // Called for its side effect: it stores K as the key that IsNotKey compares with. The list it
    // fills is not looked at.
    surface->BuildMask(K, keyed);
    // A leftover entry that ScanRuns has to clear away.
    TCoordsArray runs = {{9, 9, 4}};
    // The test for a pixel is passed as a member function, so the same scan can serve other
    // conditions.
    surface->ScanRuns(runs, &TDrawing::IsNotKey);
    EXPECT_EQ(runs, (TCoordsArray{{0, 0, 4}, {2, 0, 4}}));
    EXPECT_TRUE(surface->IsNotKey(A));
    EXPECT_FALSE(surface->IsNotKey(K));
}

TEST(DrawMasked, CopiesOpaquePixelsAndKeepsTheRest) {
    // Zero is the key here. 0xFF000000 and 1 differ from it in a single byte and must still be
    // drawn.
    const TRows sprite = {{0, 0x00FF0000, 0}, {0xFF000000u, 0x00000001, 0x00FFFFFF}};
    auto source = MakeSurface(sprite);
    TCoordsArray runs;
    source->BuildMask(0, runs);

    auto target = MakeSurface(5, 4);
    Number(*target, 0x500);
    const TRows before = PixelsOf(*target);
    const int32_t ox = 2;
    const int32_t oy = 1;
    // At offset 2, 1 the 3 x 2 sprite covers columns 2 to 4 and rows 1 to 2, so it fits in the 5 x
    // 4 target and touches its right edge.
    DrawMasked(*target, ox, oy, *source, runs);

    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            // The expected picture is worked out without the runs. Target pixel (3, 1) maps to
            // sprite pixel (1, 0) and becomes 0x00FF0000, while (2, 1) maps to a key pixel and
            // keeps 0x512.
            TPixel expected = before[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const int32_t sx = x - ox;
            const int32_t sy = y - oy;
            if (sx >= 0 && sx < 3 && sy >= 0 && sy < 2) {
                const TPixel pixel = sprite[static_cast<size_t>(sy)][static_cast<size_t>(sx)];
                if (pixel != 0) {
                    expected = pixel;
                }
            }
            EXPECT_EQ(target->GetPixel(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(TDrawing, CopyFromEqualSizeMakesThemEqual) {
    auto source = MakeSurface(4, 3);
    // The base fills the top byte, so a copy that dropped it would differ.
    Number(*source, 0xFF000000u);
    auto target = MakeSurface(4, 3);
    // A filling that occurs nowhere in the source makes any pixel left out by the copy visible.
    target->Fill(0x808080);
    target->CopyFrom(0, 0, *source);
    EXPECT_EQ(PixelsOf(*target), PixelsOf(*source));
}

TEST(TDrawing, CopyFromAtAnOffset) {
    auto source = MakeSurface({{1, 2}, {3, 4}});
    auto target = MakeSurface(4, 3);
    target->CopyFrom(1, 1, *source);
    EXPECT_EQ(PixelsOf(*target), (TRows{{0, 0, 0, 0}, {0, 1, 2, 0}, {0, 3, 4, 0}}));
    // Overlaps the first copy and ends at the right edge. Row 1 becomes 0, 1, 3, 4: the earlier 2
    // is overwritten, the 1 beside it stays.
    target->CopyFrom(2, 0, *source);
    EXPECT_EQ(PixelsOf(*target), (TRows{{0, 0, 1, 2}, {0, 1, 3, 4}, {0, 3, 4, 0}}));
}

TEST(TDrawing, CopyFromASurfaceWithoutColumnsChangesNothing) {
    auto source = TDrawing::CreateOwned();
    // Two rows of width 0: a loop over rows would run, yet there is no pixel to copy.
    source->Bitmap().SetHeight(2);
    source->UpdateRows();
    auto target = MakeSurface(2, 2);
    Number(*target, 0x40);
    const TRows before = PixelsOf(*target);
    target->CopyFrom(0, 0, *source);
    EXPECT_EQ(PixelsOf(*target), before);
}

TEST(TDrawing, PresentCopiesTheBitmapToTheDC) {
    TMemoryDC dc;
    auto surface = MakeSurface(3, 2);
    Number(*surface, 0x10);
    surface->SetDC(&dc);
    surface->Present();
    EXPECT_EQ(dc.Copies, 1);
    EXPECT_EQ(dc.Width, 3);
    EXPECT_EQ(dc.Height, 2);
    // One flat list, top row first: 0x10 to 0x12 for row 0, then 0x20 to 0x22 for row 1.
    EXPECT_EQ(dc.Pixels, (std::vector<uint32_t>{0x10, 0x11, 0x12, 0x20, 0x21, 0x22}));
}

TEST(TDrawing, PresentWithoutADCDoesNothing) {
    TMemoryDC dc;
    auto surface = MakeSurface(2, 2);
    surface->Present();
    surface->SetDC(&dc);
    surface->Present();
    // A null context detaches the surface again, so of the three Present calls only the middle one
    // copies.
    surface->SetDC(nullptr);
    surface->Present();
    EXPECT_EQ(dc.Copies, 1);
}

} // namespace
