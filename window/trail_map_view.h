#pragma once

#include <QImage>
#include <QWidget>

class TTrailMap;
class TWorld;

/// The trail map as a picture of the field's size: the background dimmed, the heat of the
/// carrying ants' visits over it from dark red through orange to bright yellow, and the food
/// sources and nest entrances marked where they are.
QImage TrailMapImage(const TTrailMap& trails, const TWorld& world);

/// The colour ramp from the least heat on the left to the most on the right, over the dimmed
/// field's grey, for a legend.
QImage TrailRampImage(int width, int height);

// The trail map, scaled to fit the view with its sides' ratio kept, at the top, centred; the
// view asks for the height that ratio gives its width.
class TTrailMapView : public QWidget {
    Q_OBJECT

public:
    explicit TTrailMapView(QWidget* parent);

    /// Makes the picture anew from the map and the world and shows it.
    void Show(const TTrailMap& trails, const TWorld& world);
    /// The picture shown, at the field's size.
    const QImage& Image() const { return image_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage dimmed_; ///< the field's background, dimmed
    QImage image_;
};
