#pragma once

#include "platform/ui/View.h"

#include <QPixmap>
#include <QUrl>

#include <functional>

// How a picture fills its view.
enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

// Shows a picture: by name from the app's resources, from an address through the image
// loader, or set directly. A missing picture shows nothing.
class ImageView : public View {
    Q_OBJECT

public:
    explicit ImageView(const QRectF& frame = QRectF());
    explicit ImageView(const QPixmap& image);

    [[nodiscard]] QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    [[nodiscard]] QPixmap highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const QPixmap& image);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    [[nodiscard]] ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);
    // The picture's name in resources (kept for tests and diagnostics).
    [[nodiscard]] QString imageName() const { return m_name; }
    void setImageNamed(const QString& name);
    // Shows `placeholder` at once, then the downloaded picture when it arrives. `completion` gets
    // the downloaded picture, or a null one when it could not be had (the placeholder stays).
    void setImageWithUrl(const QUrl& url, const QPixmap& placeholder = QPixmap(),
                         std::function<void(const QPixmap&)> completion = {});
    [[nodiscard]] QUrl imageUrl() const { return m_url; }

    [[nodiscard]] QSizeF sizeThatFits(const QSizeF& size) const override;

    // The picture of a resource name ("icon_back", "rDBg@3x.png"); null when there is none.
    [[nodiscard]] static QPixmap imageNamed(const QString& name);
    // The picture of a resource name decoded at the device size of `points` on a screen of
    // `devicePixelRatio` and kept in no cache (a large picture shown at one size); null when none.
    [[nodiscard]] static QPixmap imageNamed(const QString& name, const QSizeF& points, qreal devicePixelRatio);
    // A picture's size in points (a picture marked @2x or @3x is that many times smaller).
    [[nodiscard]] static QSizeF pointSize(const QPixmap& image);
    // Draws `image` into `rect` the way `mode` says.
    static void drawImage(QPainter& painter, const QRectF& rect, const QPixmap& image, ContentMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;
    // An opaque picture that fills the view (a screen's backdrop) covers what lies under it.
    [[nodiscard]] bool paintsOpaque() const override;

private:
    [[nodiscard]] const QPixmap& shownImage() const
    {
        return (m_highlighted && !m_highlightedImage.isNull()) ? m_highlightedImage : m_image;
    }
    // Where drawImage puts a picture of `pointSize` in `rect` the way `mode` says.
    [[nodiscard]] static QRectF imageRect(const QRectF& rect, const QSizeF& pointSize, ContentMode mode);

    QPixmap m_image;
    QPixmap m_highlightedImage;
    QString m_name;
    QUrl m_url;
    ContentMode m_mode = ContentMode::ScaleToFill;
    bool m_highlighted = false;
};
