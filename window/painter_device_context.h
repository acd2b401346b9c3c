#pragma once

#include "platform/device_context.h"

class QPainter;

// The device context of a paint request: copies a bitmap onto the painter's surface at (0, 0),
// pixel for pixel, without converting or copying the pixels first.
class TPainterDeviceContext : public TDeviceContext {
public:
    /// Paints onto Painter until the next Begin; null paints nothing.
    void Begin(QPainter* painter) { painter_ = painter; }
    void BlockCopy(const TBitmap& source) override;

private:
    QPainter* painter_ = nullptr;
};
