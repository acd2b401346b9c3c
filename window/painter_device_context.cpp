#include "window/painter_device_context.h"

#include <QImage>
#include <QPainter>

#include "platform/bitmap.h"

void TPainterDeviceContext::BlockCopy(const TBitmap& source) {
    if (painter_ == nullptr) {
        return;
    }
    // The bitmap's rows are one top-down block of 0x00RRGGBB words: exactly QImage's RGB32
    // layout, whose top byte Qt ignores, so the image only points at the pixels.
    const QImage image(reinterpret_cast<const uchar*>(source.Bits()), source.Width(),
                       source.Height(), static_cast<qsizetype>(source.Width()) * 4,
                       QImage::Format_RGB32);
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->drawImage(0, 0, image);
}
