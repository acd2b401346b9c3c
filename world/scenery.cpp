/*
 * Sets up obstacles, food and nests and paints them. Each DrawCovering rounds the centre and
 * radius to whole pixels, then paints the shape and records its box in the footprint. The
 * constructors choose only the radius and, for obstacles, the sprite, so the position has to be
 * set before drawing.
 */
#include "world/scenery.h"

#include "platform/rounding.h"

void TScenery::SetPosition(float x, float y) {
    Position = MakeVector(x, y, 0.0f);
}

TObstaculo::TObstaculo(TRandomGenerator& generator, const TSpriteSet& sprites)
    : TScenery(TObjectKind::Obstacle), sprites_(sprites) {
    Radius = 15.0f;
    spriteIndex_ = generator.Random(static_cast<int32_t>(sprites.Count()));
}

// The index is not checked here and later indexes the set directly, so it must lie from 0 to Count
// less 1.
TObstaculo::TObstaculo(const TSpriteSet& sprites, int32_t spriteIndex)
    : TScenery(TObjectKind::Obstacle), sprites_(sprites), spriteIndex_(spriteIndex) {
    Radius = 15.0f;
}

void TObstaculo::DrawCovering(TDrawing& drawing, TFootprint& covered) const {
    const int32_t x = RoundHalfEven(Position.X);
    const int32_t y = RoundHalfEven(Position.Y);
    const int32_t r = RoundHalfEven(Radius);
    const auto sprite = static_cast<size_t>(spriteIndex_);
    const TDrawing& picture = sprites_.Sprite(sprite);
    DrawMasked(drawing, x - r, y - r, picture, sprites_.Mask(sprite));
    // The box follows the picture's size, not the radius: at x 100, a picture 32 wide covers 85 to
    // 117.
    covered.Box(x - r, y - r, x - r + picture.Width(), y - r + picture.Height(), drawing);
}

TComida::TComida(TRandomGenerator& generator) : TScenery(TObjectKind::Food) {
    // A draw of 0.25 gives radius 7.5.
    Radius = static_cast<float>(5.0 + 10.0 * generator.Random());
}

TComida::TComida(float radius) : TScenery(TObjectKind::Food) {
    Radius = radius;
}

void TComida::DrawCovering(TDrawing& drawing, TFootprint& covered) const {
    const int32_t x = RoundHalfEven(Position.X);
    const int32_t y = RoundHalfEven(Position.Y);
    const int32_t r = RoundHalfEven(Radius);
    covered.Box(x - r, y - r, x + r, y + r, drawing);
    drawing.Canvas().Brush.Color = 0xFFFFFF;
    drawing.Canvas().Pen.Color = 0xFFFFFF;
    drawing.Canvas().Ellipse(x - r, y - r, x + r, y + r);
}

TCueva::TCueva() : TScenery(TObjectKind::Nest) {
    Radius = 10.0f;
}

void TCueva::DrawCovering(TDrawing& drawing, TFootprint& covered) const {
    const int32_t x = RoundHalfEven(Position.X);
    const int32_t y = RoundHalfEven(Position.Y);
    const int32_t r = RoundHalfEven(Radius);
    covered.Box(x - r, y - r, x + r, y + r, drawing);
    drawing.Canvas().Brush.Color = 0x808080;
    drawing.Canvas().Pen.Color = 0x808080;
    drawing.Canvas().Ellipse(x - r, y - r, x + r, y + r);
    drawing.Canvas().Brush.Color = 0x000000;
    // Painted after the grey disc so that a ring stays visible: with r 10 the hole's box runs from
    // x - 7 to x + 8.
    drawing.Canvas().Ellipse(x - r + 3, y - r + 3, x + r - 2, y + r - 2);
}
