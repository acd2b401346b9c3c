#include "window/trail_map_view.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/trail_map.h"
#include "colony/world.h"
#include "world/scenery.h"

namespace {

/// How much of the background stays under no heat.
constexpr double Dimmed = 0.38;

struct TRampStop {
    double At;
    double Red;
    double Green;
    double Blue;
};

/// The colour of a heat level from 0 (least, but some) to 1 (most).
QRgb RampColour(double level) {
    constexpr std::array<TRampStop, 5> stops = {{{0.0, 110, 20, 10},
                                                 {0.3, 200, 60, 0},
                                                 {0.55, 245, 130, 0},
                                                 {0.8, 255, 200, 30},
                                                 {1.0, 255, 255, 170}}};
    size_t upper = 1;
    while (upper + 1 < stops.size() && stops[upper].At < level) {
        ++upper;
    }
    const TRampStop& a = stops[upper - 1];
    const TRampStop& b = stops[upper];
    const double t = std::clamp((level - a.At) / (b.At - a.At), 0.0, 1.0);
    const auto mix = [t](double from, double to) {
        return static_cast<int>(std::lround(from + (to - from) * t));
    };
    return qRgb(mix(a.Red, b.Red), mix(a.Green, b.Green), mix(a.Blue, b.Blue));
}

/// 256 colours of the ramp with how much of 256 each covers the dimmed background: a faint
/// trace is almost see-through, a main route opaque.
struct TRamp {
    std::array<QRgb, 256> Colour{};
    std::array<int, 256> Cover{};

    TRamp() {
        for (size_t i = 1; i < Colour.size(); ++i) {
            const double level = static_cast<double>(i) / 255.0;
            Colour[i] = RampColour(level);
            Cover[i] =
                static_cast<int>(std::lround(256.0 * std::min(1.0, 1.8 * std::pow(level, 1.1))));
        }
    }

    /// The colour of Level over the pixel Under.
    QRgb Over(QRgb under, size_t level) const {
        const int cover = Cover[level];
        const QRgb over = Colour[level];
        const auto mix = [cover](int a, int b) { return a + (((b - a) * cover) >> 8); };
        return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)),
                    mix(qBlue(under), qBlue(over)));
    }
};

/// The heats as levels 1 to 255 (0 for none) against the hottest cell, on a power scale that
/// lifts the routes walked a hundred times beside the main one while a few stray visits stay
/// faint.
std::vector<uint8_t> Levels(const TTrailMap& trails) {
    const std::vector<uint64_t> heats = trails.Heats();
    const uint64_t hottest = heats.empty() ? 0 : *std::max_element(heats.begin(), heats.end());
    std::vector<uint8_t> levels(heats.size(), 0);
    if (hottest == 0) {
        return levels;
    }
    std::array<double, 256> bounds{};
    for (size_t level = 1; level < bounds.size(); ++level) {
        // The least heat of each level, so that a cell's level is found without a power each.
        bounds[level] = std::pow(static_cast<double>(level - 1) / 254.0, 1.0 / 0.45) *
                        static_cast<double>(hottest);
    }
    for (size_t i = 0; i < heats.size(); ++i) {
        if (heats[i] != 0) {
            const auto heat = static_cast<double>(heats[i]);
            // Level 1's bound is 0, so every heat above 0 is level 1 or more.
            levels[i] = static_cast<uint8_t>(
                std::upper_bound(bounds.begin() + 1, bounds.end(), heat) - bounds.begin() - 1);
        }
    }
    return levels;
}

/// The food sources as white rings of their radius, the nests as light grey rings with a dark
/// centre.
void MarkScenery(QImage& image, const TWorld& world) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    world.Map().ForEachCell([&painter](int32_t, int32_t, const TGridList& cell) {
        for (const TMapObject* object : cell.List()) {
            if (object->Kind() != TObjectKind::Food && object->Kind() != TObjectKind::Nest) {
                continue;
            }
            const auto& scenery = static_cast<const TScenery&>(*object);
            const QPointF centre(scenery.Position.X, scenery.Position.Y);
            if (object->Kind() == TObjectKind::Food) {
                painter.setPen(QPen(QColor(255, 255, 255), 2.0));
                painter.setBrush(QColor(255, 255, 255, 90));
                // A source eaten nearly to nothing stays visible.
                const double radius = std::max(static_cast<double>(scenery.Radius), 4.0);
                painter.drawEllipse(centre, radius, radius);
            } else {
                painter.setPen(QPen(QColor(200, 200, 200), 2.5));
                painter.setBrush(QColor(20, 20, 20));
                painter.drawEllipse(centre, 7.0, 7.0);
            }
        }
    });
}

/// The field's background dimmed, at the map's size: what shows where no ant with a crumb
/// walked.
QImage DimmedField(const TTrailMap& trails, const TWorld& world) {
    const TBitmap& background = world.Map().Background().Bitmap();
    QImage image(trails.FieldWidth(), trails.FieldHeight(), QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < std::min(image.height(), background.Height()); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint32_t* in = background.ScanLine(y);
        for (int x = 0; x < std::min(image.width(), background.Width()); ++x) {
            out[x] = qRgb(static_cast<int>(qRed(in[x]) * Dimmed),
                          static_cast<int>(qGreen(in[x]) * Dimmed),
                          static_cast<int>(qBlue(in[x]) * Dimmed));
        }
    }
    return image;
}

/// The heat over a copy of the dimmed field, cell by cell, and the scenery marked on it.
QImage HeatOver(const QImage& dimmed, const TTrailMap& trails, const TWorld& world) {
    QImage image = dimmed.copy();
    const TRamp ramp;
    const std::vector<uint8_t> levels = Levels(trails);
    constexpr int side = TTrailMap::CellSize;
    for (int row = 0; row < trails.Rows(); ++row) {
        for (int column = 0; column < trails.Columns(); ++column) {
            const uint8_t level =
                levels[static_cast<size_t>(row) * static_cast<size_t>(trails.Columns()) +
                       static_cast<size_t>(column)];
            if (level == 0) {
                continue;
            }
            for (int y = row * side; y < std::min((row + 1) * side, image.height()); ++y) {
                auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = column * side; x < std::min((column + 1) * side, image.width()); ++x) {
                    out[x] = ramp.Over(out[x], level);
                }
            }
        }
    }
    MarkScenery(image, world);
    return image;
}

} // namespace

QImage TrailMapImage(const TTrailMap& trails, const TWorld& world) {
    return HeatOver(DimmedField(trails, world), trails, world);
}

QImage TrailRampImage(int width, int height) {
    QImage image(std::max(width, 2), std::max(height, 1), QImage::Format_RGB32);
    const TRamp ramp;
    const QRgb dim = qRgb(40, 40, 40);
    for (int x = 0; x < image.width(); ++x) {
        const auto level = static_cast<size_t>(1 + 254 * x / (image.width() - 1));
        const QRgb colour = ramp.Over(dim, level);
        for (int y = 0; y < image.height(); ++y) {
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

TTrailMapView::TTrailMapView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(320, 240);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TTrailMapView::heightForWidth(int width) const {
    return image_.isNull() ? width * 3 / 4 : width * image_.height() / image_.width();
}

// The dimmed field is made once: the background never changes under a window.
void TTrailMapView::Show(const TTrailMap& trails, const TWorld& world) {
    if (dimmed_.isNull()) {
        dimmed_ = DimmedField(trails, world);
    }
    image_ = HeatOver(dimmed_, trails, world);
    update();
}

void TTrailMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (image_.isNull()) {
        return;
    }
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, 0), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
}
