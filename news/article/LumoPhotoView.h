#pragma once

#include "platform/ui/View.h"

#include <QPixmap>

class ImageView;

// One page of the photo gallery: the picture fitted into the page, zoomed up to five times
// around a point by a double tap and back by another.
class LumoPhotoView final : public View {
    Q_OBJECT

public:
    static constexpr qreal kMaximumZoomScale = 5;
    static constexpr qreal kMinimumZoomScale = 1;
    // Two taps closer together than this are a double tap.
    static constexpr double kDoubleTapInterval = 0.35;

    explicit LumoPhotoView(const QRectF& frame = QRectF());

    void setImage(const QPixmap& image);
    [[nodiscard]] QPixmap getImage() const;
    [[nodiscard]] ImageView* imageView() const { return m_imageView; }
    [[nodiscard]] qreal zoomScale() const { return m_zoomScale; }
    [[nodiscard]] bool isZoomed() const { return m_zoomScale != kMinimumZoomScale; }
    void turnOffZoom();
    // Zooms in five times around the point, or back to the whole picture when zoomed.
    void zoomToLocation(const QPointF& point);

    void layoutSubviews() override;

protected:
    void touchesBegan(const QPointF& point) override;

private:
    ImageView* m_imageView = nullptr;
    qreal m_zoomScale = kMinimumZoomScale;
    double m_lastTap = -1;
};
