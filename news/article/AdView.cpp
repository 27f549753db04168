#include "news/article/AdView.h"

#include "kit/ColorUtils.h"
#include "platform/core/Scheduler.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextDrawing.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

namespace {

constexpr QRectF kBadge(10, 9, 32, 15);
constexpr qreal kBadgeRadius = 3;
constexpr qreal kBadgeFontSize = 12;
// The picture sits inside the 1-point border; the card is 2 points taller than the picture.
constexpr qreal kInset = 1;
constexpr auto kCardColour = "#ffffff";
constexpr auto kBorderColour = "#dcdcdc";
constexpr auto kBadgeColour = "#34d0f1";

// The card's height for a picture, at the card's width.
[[nodiscard]] qreal cardHeight(qreal width, const QSizeF& picture) { return width / picture.width() * picture.height() + 2 * kInset; }

} // namespace

AdView::AdView(const QRectF& frame)
    : View(frame)
{
}

QRectF AdView::badgeRect()
{
    return kBadge;
}

void AdView::setupImageView()
{
    if (m_requested)
        return;
    m_requested = true;
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    const QUrl url(m_imageUrl);
    if (!loader || !url.isValid() || url.isEmpty())
        return;
    loader->loadImage(url, this, [this](const QImage& image) { pictureArrived(image); });
}

// A picture without size cannot give the card a height: the card stays as it is.
void AdView::pictureArrived(const QImage& image)
{
    if (image.isNull() || image.width() <= 0)
        return;
    m_isLoad = true;
    m_picture = QPixmap::fromImage(image);
    const QRectF old = frame();
    const qreal height = cardHeight(old.width(), QSizeF(image.size()));
    // Bounds change about the centre, as the article expects before it moves the card.
    setFrame(QRectF(old.x(), old.center().y() - height / 2, old.width(), height));
    update();
    if (m_handler)
        m_handler();
}

void AdView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(bounds()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(colorFromHexString(QString::fromLatin1(kBorderColour)));
    painter.setBrush(colorFromHexString(QString::fromLatin1(kCardColour)));
    painter.drawRect(card);
    if (m_isLoad) {
        painter.drawPixmap(bounds().adjusted(kInset, kInset, -kInset, -kInset), m_picture, QRectF(m_picture.rect()));
    } else if (!m_requested) {
        // Fetched after this drawing: the card must not change its size while it is drawn.
        QPointer<AdView> self(this);
        Scheduler::instance().runOnMain([self] {
            if (self)
                self->setupImageView();
        });
    }
    QPainterPath badge;
    badge.addRoundedRect(kBadge, kBadgeRadius, kBadgeRadius);
    painter.fillPath(badge, colorFromHexString(QString::fromLatin1(kBadgeColour)));
    painter.setFont(systemFont(kBadgeFontSize));
    painter.setPen(Qt::white);
    const QString text = QString::fromUtf8(kBadgeText);
    drawTextInRect(painter, kBadge, text, TextBreak::TruncateMiddle, Qt::AlignCenter);
}
