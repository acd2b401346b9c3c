#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "app/conversations.h"
#include "app/talk_layer.h"
#include "app/view_kind.h"
#include "geometry/pxDrawing.h"

class TWorld;

/// The colours the conversations view draws its lines in (an exchange, an exchange with a contact
/// stop), and the inspector its ring and trail.
constexpr TPixel ExchangeColour = 0xFFE23C;
constexpr TPixel ContactColour = 0x3CC8FF;
constexpr TPixel InspectedColour = 0xFF2AD4;

// The picture that a view shows, in the window, the runner's snapshots and films and the browser
// alike: a copy of the world's composed frame with the view drawn over it, and the inspected ants
// marked, each with a ring and its trail points joined by a line. The frame itself is never drawn
// into, so the colony's snapshots, films and hashes stay those of the frame.
//
// Knowledge: every ant's body in its knowledge colour (app/knowledge_colours.h), with a legend
// of the scales in the top-left corner. Conversations: the field at half brightness, and a line
// between the two ants of every kept exchange of the last TConversations::Span ticks, fading
// with age: in ContactColour where the taker stopped for a contact, else in ExchangeColour,
// where lines cross the newest; with its legend. The lines are taken in as they come (TTalkLayer),
// so a picture composed again and again costs the same however much the colony talks. Nature: the
// frame as it is.
class TViewPicture {
public:
    TViewPicture();
    ~TViewPicture();
    TViewPicture(const TViewPicture&) = delete;
    TViewPicture& operator=(const TViewPicture&) = delete;

    /// Draws the view of the world as its frame stands now, the conversations view with the
    /// exchanges in Conversations (none without), and returns the picture, which stays until
    /// the next Compose.
    const TDrawing& Compose(const TWorld& world, TView view, const TConversations* conversations,
                            std::span<const TAntId> inspected = {});
    const TDrawing& Picture() const { return *picture_; }

private:
    std::unique_ptr<TDrawing> picture_;
    TTalkLayer talk_;
    std::array<std::unique_ptr<TDrawing>, 3> legends_; ///< by view, drawn when first needed
};

/// The colours a view draws and a film of it keeps exact: its scales' ends and some steps
/// between, the grey of nothing heard, the lines' colours, the legend's and the inspector's.
std::vector<TPixel> ViewColours(TView view);
