/*
 * Composes the picture of a view in layers: a fresh copy of the world's frame, then the recoloured
 * ants or the talk lines, then the legend, and the inspected ants' marks on top. Each layer
 * overwrites what lies below, so the order in Compose decides what stays visible. Legends are
 * small drawings of their own, measured, painted once and then kept by the picture object.
 * ViewColours lists the colours used here that a film palette has to hold exactly, so a colour
 * added to a view belongs there too.
 */
#include "app/view_picture.h"

#include <algorithm>
#include <string>

#include "app/ant_figures.h"
#include "app/knowledge_colours.h"
#include "app/view_strokes.h"
#include "colony/world.h"

namespace {

// Paper and ink are pixel values; the canvas takes them only through ColorOf, while Fill takes the
// pixel value as it is.
constexpr TPixel LegendPaper = 0xF4EFE2;
constexpr TPixel LegendInk = 0x202020;
constexpr int32_t LegendFontSize = 12;
constexpr int32_t LegendMargin = 6;
constexpr int32_t LegendPadding = 5;
constexpr int32_t LineHeight = 14;
constexpr int32_t SwatchWidth = 100;
constexpr int32_t InspectedRingRadius = 8;

/// A platform colour (0x00BBGGRR) of a pixel value (0x00RRGGBB).
TColor ColorOf(TPixel pixel) {
    // Red and blue change places and green stays: 0xF4EFE2 becomes 0xE2EFF4.
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

/// What a row of a legend shows before its text: nothing, a scale of a mode, a swatch of
/// nothing heard, a line of a kind of exchange; or the scale's labels instead of a text.
enum class TSwatch { None, OutwardScale, HomewardScale, NothingHeard, Exchange, Contact, Labels };

struct TLegendRow {
    TSwatch Swatch;
    std::string Text;
};

/// Where a row's text starts after its swatch.
int32_t TextIndent(TSwatch swatch) {
    switch (swatch) {
    case TSwatch::None:
    case TSwatch::Labels:
        return 0;
    case TSwatch::NothingHeard:
        // The swatch of nothing heard is 12 pixels wide, and 6 pixels of gap follow, the same gap
        // as after the wide swatches.
        return 18;
    case TSwatch::OutwardScale:
    case TSwatch::HomewardScale:
    case TSwatch::Exchange:
    case TSwatch::Contact:
        return SwatchWidth + 6;
    }
    return 0;
}

// Paints a row's swatch with its left edge at Left and the row's top at Top. The vertical insets
// keep it inside LineHeight, so neighbouring rows don't touch. The Labels row writes its three
// texts here, since its own Text is empty.
void DrawSwatch(TDrawing& drawing, TSwatch swatch, int32_t left, int32_t top) {
    const int32_t middle = top + LineHeight / 2;
    switch (swatch) {
    case TSwatch::None:
        break;
    case TSwatch::OutwardScale:
    case TSwatch::HomewardScale: {
        const TAntMode mode =
            swatch == TSwatch::OutwardScale ? TAntMode::Outward : TAntMode::Homeward;
        // One column per hundredth of the scale: column 0 has the freshest colour, column 50 the
        // one at half of KnowledgeScaleTicks, and column 99 stops one step short of the end.
        for (int32_t i = 0; i < SwatchWidth; ++i) {
            BlendBox(drawing, left + i, top + 3, left + i, top + LineHeight - 3,
                     KnowledgeColour(mode, i * KnowledgeScaleTicks / SwatchWidth), OpaqueWeight);
        }
        break;
    }
    case TSwatch::NothingHeard:
        BlendBox(drawing, left, top + 3, left + 11, top + LineHeight - 3, NothingHeardColour,
                 OpaqueWeight);
        break;
    case TSwatch::Exchange:
    case TSwatch::Contact:
        BlendBox(drawing, left, middle - 1, left + SwatchWidth - 1, middle,
                 swatch == TSwatch::Exchange ? ExchangeColour : ContactColour, OpaqueWeight);
        break;
    case TSwatch::Labels: {
        TCanvas& canvas = drawing.Canvas();
        const std::string last = std::to_string(KnowledgeScaleTicks) + "+ Takte";
        canvas.TextOut(left, top + 1, "0");
        const std::string half = std::to_string(KnowledgeScaleTicks / 2);
        canvas.TextOut(left + (SwatchWidth - canvas.TextWidth(half)) / 2, top + 1, half);
        // Starts half the width of "1000" before the scale's end, so that a number of that width
        // is centred on the end and "+ Takte" runs on to the right. RowWidth repeats this sum, and
        // the two must change together.
        canvas.TextOut(left + SwatchWidth - canvas.TextWidth("1000") / 2, top + 1, last);
        break;
    }
    }
}

/// The width a row takes in the legend.
int32_t RowWidth(TCanvas& canvas, const TLegendRow& row) {
    if (row.Swatch == TSwatch::Labels) {
        return SwatchWidth - canvas.TextWidth("1000") / 2 +
               canvas.TextWidth(std::to_string(KnowledgeScaleTicks) + "+ Takte");
    }
    return TextIndent(row.Swatch) + canvas.TextWidth(row.Text);
}

/// A legend: a paper box sized to its rows, each a swatch and a text.
std::unique_ptr<TDrawing> DrawLegend(std::span<const TLegendRow> rows) {
    auto legend = TDrawing::CreateOwned();
    TCanvas& canvas = legend->Canvas();
    canvas.Font = TFont{"system", LegendFontSize, ColorOf(LegendInk)};
    canvas.Brush.Color = ColorOf(LegendPaper);
    // The widths depend on the font, so it is set above before any row is measured, and the bitmap
    // gets its size only afterwards.
    int32_t width = 0;
    for (const TLegendRow& row : rows) {
        width = std::max(width, RowWidth(canvas, row));
    }
    // Six rows give a height of 6 * 14 + 2 * 5 = 94 pixels, four rows 66. Sizing and UpdateRows
    // come before the first drawing, as in Compose.
    legend->Bitmap().SetSize(width + 2 * LegendPadding,
                             static_cast<int32_t>(rows.size()) * LineHeight + 2 * LegendPadding);
    legend->UpdateRows();
    legend->Fill(LegendPaper);
    int32_t top = LegendPadding;
    for (const TLegendRow& row : rows) {
        DrawSwatch(*legend, row.Swatch, LegendPadding, top);
        if (!row.Text.empty()) {
            canvas.TextOut(LegendPadding + TextIndent(row.Swatch), top + 1, row.Text);
        }
        top += LineHeight;
    }
    return legend;
}

/// The legend of a view that has one.
std::unique_ptr<TDrawing> LegendOf(TView view) {
    // Every view but Knowledge ends up with the conversations legend; Compose doesn't ask for one
    // for Nature.
    if (view == TView::Knowledge) {
        const TLegendRow rows[] = {
            {TSwatch::None, "Wissen: zuletzt gehört vor ... Takten"},
            {TSwatch::OutwardScale, "Hinweg: von Futter"},
            {TSwatch::HomewardScale, "Heimweg: von einem Eingang"},
            {TSwatch::Labels, ""},
            {TSwatch::NothingHeard, "nichts gehört"},
            {TSwatch::None, "hell: frisch, dunkel: alt"},
        };
        return DrawLegend(rows);
    }
    const TLegendRow rows[] = {
        {TSwatch::None, "Gespräche der letzten " + std::to_string(TConversations::Span) + " Takte"},
        {TSwatch::Exchange, "Wissen übernommen im Vorbeigehen"},
        {TSwatch::Contact, "... mit Halt (Kontakt)"},
        {TSwatch::None, "Linien verblassen mit dem Alter"},
    };
    return DrawLegend(rows);
}

/// Every ant's body in the colour of its knowledge and its shadow in a darker shade of it, so that
/// it stands out of the sand; crumbs stay as the frame has them.
void DrawKnowledge(TDrawing& drawing, const TWorld& world) {
    for (const auto& ant : world.Colony().Ants) {
        const TPixel colour = KnowledgeColour(ant->Mode, ant->BestCounter);
        const TPixel shade = KnowledgeShade(colour);
        ant->ForEachPixel(drawing.Width(), drawing.Height(),
                          [&drawing, colour, shade](int32_t x, int32_t y, TPixel painted) {
                              // The value the ant paints decides, not what the frame shows at that
                              // place. Black and 0x606060 take the knowledge colour, 0x808080 its
                              // shade, and any other value leaves the frame's pixel alone.
                              if (painted == 0x000000 || painted == 0x606060) {
                                  drawing.SetPixel(x, y, colour);
                              } else if (painted == 0x808080) {
                                  drawing.SetPixel(x, y, shade);
                              }
                          });
    }
}

// Without conversations the field is only dimmed and the talk layer stays untouched. Otherwise the
// layer first takes in the exchanges up to the current tick and then draws itself for that same
// tick, so the order of the two calls matters.
void DrawConversations(TDrawing& drawing, const TWorld& world, const TConversations* conversations,
                       TTalkLayer& talk) {
    if (conversations == nullptr) {
        Dim(drawing);
    } else {
        talk.TakeIn(*conversations, world.TickCount(), drawing.Width(), drawing.Height());
        talk.DrawOver(drawing, world.TickCount());
    }
}

/// The ring around the ant and its trail, oldest point first, joined up to where it stands; the
/// trail's start entries at (1, 1), which no ant has walked, are left out.
void DrawInspected(TDrawing& drawing, const THormiguita& ant) {
    std::vector<TIntPoint> points;
    const size_t length = ant.Trail.size();
    for (size_t i = 0; i < length; ++i) {
        // The trail is a ring whose oldest entry is at TrailHead: with 4 entries and the head at 2
        // the order is 2, 3, 0, 1. An empty trail skips the loop, so there is no division by zero.
        const TVector3& point = ant.Trail[(ant.TrailHead + i) % length];
        if (point.X != 1.0f || point.Y != 1.0f) {
            points.push_back(PixelOf(point.X, point.Y));
        }
    }
    // The ant's own position goes in last. It ends the line and guarantees at least one point,
    // which the ring below needs as its centre.
    points.push_back(PixelOf(ant.Position.X, ant.Position.Y));
    for (size_t i = 1; i < points.size(); ++i) {
        BlendLine(drawing, points[i - 1], points[i], InspectedColour, OpaqueWeight);
    }
    DrawRing(drawing, points.back(), InspectedRingRadius, InspectedColour);
}

} // namespace

TViewPicture::TViewPicture() : picture_(TDrawing::CreateOwned()) {}

TViewPicture::~TViewPicture() = default;

const TDrawing& TViewPicture::Compose(const TWorld& world, TView view,
                                      const TConversations* conversations,
                                      std::span<const TAntId> inspected) {
    const TDrawing& frame = world.Map().Frame();
    // The drawing is kept between calls and resized only when the frame's size changes.
    if (picture_->Width() != frame.Width() || picture_->Height() != frame.Height()) {
        picture_->Bitmap().SetSize(frame.Width(), frame.Height());
        picture_->UpdateRows();
    }
    // Copying the whole frame also wipes the view, legend and marks of the previous Compose.
    picture_->CopyFrom(0, 0, frame);
    switch (view) {
    case TView::Nature:
        break;
    case TView::Knowledge:
        DrawKnowledge(*picture_, world);
        break;
    case TView::Conversations:
        DrawConversations(*picture_, world, conversations, talk_);
        break;
    }
    // The view's enumeration value is the index into the legends: Knowledge uses 1, Conversations
    // 2, and slot 0 stays empty. A further view needs a larger array.
    if (view != TView::Nature) {
        // The legends are drawn once and copied, where the picture holds them.
        std::unique_ptr<TDrawing>& legend = legends_[static_cast<size_t>(view)];
        if (legend == nullptr) {
            legend = LegendOf(view);
        }
        // The margin is asked for at the left and top only: the 94 pixel high legend needs a
        // picture at least 100 high. A smaller picture goes without a legend instead of showing a
        // cut one.
        if (LegendMargin + legend->Width() <= picture_->Width() &&
            LegendMargin + legend->Height() <= picture_->Height()) {
            picture_->CopyFrom(LegendMargin, LegendMargin, *legend);
        }
    }
    // Marks come last, so they lie over the legend too. An id for which no ant is found is
    // skipped.
    for (const TAntId id : inspected) {
        if (const THormiguita* ant = FindAnt(world, id)) {
            DrawInspected(*picture_, *ant);
        }
    }
    return *picture_;
}

// Starts with the inspector's colour, since ants can be marked in every view. Repeated colours may
// occur in the list; ViewFilmPalette drops them.
std::vector<TPixel> ViewColours(TView view) {
    std::vector<TPixel> colours = {InspectedColour};
    switch (view) {
    case TView::Nature:
        break;
    case TView::Knowledge:
        colours.insert(colours.end(), {LegendPaper, LegendInk, NothingHeardColour});
        for (const TAntMode mode : {TAntMode::Outward, TAntMode::Homeward}) {
            constexpr int64_t steps = 16;
            // Both ends are included, so each mode adds 17 colours, a sixteenth of the scale
            // apart. Shades between them are left to the choice from the picture's pixels.
            for (int64_t step = 0; step <= steps; ++step) {
                colours.push_back(KnowledgeColour(mode, step * KnowledgeScaleTicks / steps));
            }
        }
        break;
    case TView::Conversations:
        // Only the full line colours are listed; the faded lines and the dimmed field get their
        // palette entries from the picture's pixels.
        colours.insert(colours.end(), {LegendPaper, LegendInk, ExchangeColour, ContactColour});
        break;
    }
    return colours;
}
