#pragma once

#include "app/view_kind.h"
#include "platform/bitmap.h"
#include "platform/gif_palette.h"

/// The palette of a film of a view: the film's exact colours and the view's own (ViewColours),
/// then colours chosen from the picture's pixels, each counted once per pixel that has it. A
/// view's picture shows colours the frame's palette lacks: the ants' scales, the dimmed field.
TGifPalette ViewFilmPalette(TView view, const TBitmap& picture);
