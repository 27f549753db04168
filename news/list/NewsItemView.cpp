/*
 * Paints one news row in paintEvent from stored strings and images, with the thumbnail and the
 * group pictures as child image views. Each setter stores its value and requests a repaint;
 * setImages also rebuilds the picture views. Widths follow the screen width through
 * ScreenMetrics::scaled, and the title layout depends on whether there are pictures and whether
 * there is a summary.
 */
#include "news/list/NewsItemView.h"

#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextDrawing.h"

#include <QColor>
#include <QPainter>
#include <QUrl>

namespace {

constexpr QPointF kThumbOrigin(12, 9);
constexpr QSizeF kThumbSize(70, 52.5);
constexpr qreal kPictureTop = 34;
constexpr qreal kPictureHeight = 64;
constexpr qreal kPictureGap = 13;
constexpr qreal kTextLeft = 90;
constexpr qreal kTitleFontSize = 18;
constexpr qreal kContentFontSize = 11;
constexpr qreal kBadgeFontSize = 10;
constexpr qreal kBadgeHeight = 15;
constexpr qreal kBadgeRightMargin = 10;
const QColor kBackground(240, 240, 240);
const QColor kContentColour(128, 128, 128);
const QColor kBadgeColour(190, 2, 1);
const QColor kSeparatorColour(219, 219, 219);
const QString kPicturePlaceholder = QStringLiteral("default_news_list_thumb");

// Title, summary, badge and picture positions use the screen width, not the row's own bounds.
[[nodiscard]] qreal screenWidth() { return AppInfo::instance().screenSize().width(); }
// The widths as drawn on the narrow screen.
constexpr qreal kPictureDesignWidth = 90;
constexpr qreal kTitleDesignWidth = 220;
constexpr qreal kContentDesignWidth = 210;
constexpr qreal kBadgeDesignWidth = 30;

} // namespace

qreal NewsItemView::pictureWidth(qreal screenWidth)
{
    return ScreenMetrics::scaled(kPictureDesignWidth, screenWidth, ScreenMetrics::kNarrowDesignWidth);
}

qreal NewsItemView::titleWidth(qreal screenWidth)
{
    return ScreenMetrics::scaled(kTitleDesignWidth, screenWidth, ScreenMetrics::kNarrowDesignWidth);
}

qreal NewsItemView::contentWidth(qreal screenWidth)
{
    return ScreenMetrics::scaled(kContentDesignWidth, screenWidth, ScreenMetrics::kNarrowDesignWidth);
}

qreal NewsItemView::badgeWidth(qreal screenWidth)
{
    return ScreenMetrics::scaled(kBadgeDesignWidth, screenWidth, ScreenMetrics::kNarrowDesignWidth);
}

NewsItemView::NewsItemView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(kBackground);
    m_thumbView = new ImageView(QRectF(kThumbOrigin, kThumbSize));
    m_thumbView->setName(QStringLiteral("thumbView"));
    m_thumbView->setClipsToBounds(true);
    m_thumbView->setContentMode(ContentMode::ScaleAspectFill);
    addSubview(m_thumbView);
}

void NewsItemView::setTitle(const QString& title)
{
    m_title = title;
    setNeedsDisplay();
}

void NewsItemView::setContent(const QString& content)
{
    m_content = content;
    setNeedsDisplay();
}

void NewsItemView::setNewsType(const QString& newsType)
{
    m_newsType = newsType;
    setNeedsDisplay();
}

void NewsItemView::setImages(const QList<ImageModel>& images)
{
    m_images = images;
    rebuildPictures();
    setNeedsDisplay();
}

// The picture views are rebuilt from the list each time, so a reused row never keeps the
// pictures of the item it showed before.
void NewsItemView::rebuildPictures()
{
    for (ImageView* picture : std::as_const(m_pictureViews)) {
        picture->removeFromSuperview();
        // Deletion is deferred, so a view being removed here is not destroyed in the middle of the
        // current event.
        picture->deleteLater();
    }
    m_pictureViews.clear();
    // The thumbnail shows only when there are no group pictures, because the pictures replace it.
    m_thumbView->setHidden(!m_images.isEmpty());
    const qreal w = pictureWidth(screenWidth());
    // The placeholder is loaded once and shared by every picture in the row.
    const QPixmap placeholder = ImageView::imageNamed(kPicturePlaceholder);
    for (int i = 0; i < m_images.size(); ++i) {
        // Pictures run left to right from x = 12 with a 13 gap; at a width of 90 they start at 12,
        // 115 and 218.
        auto* picture = new ImageView(QRectF(kThumbOrigin.x() + i * (w + kPictureGap), kPictureTop, w, kPictureHeight));
        picture->setName(QStringLiteral("picture%1").arg(i));
        picture->setClipsToBounds(true);
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setImageWithUrl(QUrl(m_images[i].imageUrl), placeholder);
        addSubview(picture);
        m_pictureViews.append(picture);
    }
}

QRectF NewsItemView::badgeRect() const
{
    const qreal w = screenWidth();
    const qreal bw = badgeWidth(w);
    // Right-aligned 10 from the screen edge, 47 from the top; example: width 320 and badge width
    // 30 give x = 280.
    return QRectF(w - bw - kBadgeRightMargin, kThumbOrigin.y() + 38, bw, kBadgeHeight);
}

void NewsItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is painted first so the text and the separator land on top of it.
    paintBackground(painter);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawTitle(painter);
    drawBadge(painter);
    drawSeparator(painter);
}

void NewsItemView::drawTitle(QPainter& painter) const
{
    const qreal w = screenWidth();
    if (!m_images.isEmpty()) {
        painter.setFont(systemFont(kTitleFontSize));
        painter.setPen(Qt::black);
        // A picture-group row draws one title line, y 5..25, across the screen width less 20,
        // above the pictures that start at 34.
        drawTextInRect(painter, QRectF(kThumbOrigin.x(), kThumbOrigin.y() - 4, w - 20, 20), m_title, TextBreak::TruncateTail);
        return;
    }
    const bool hasSummary = !m_content.isEmpty();
    // With a summary, the summary sits under the title at y 31..61 and the title is cut to a
    // single 15-high line.
    if (hasSummary) {
        painter.setFont(systemFont(kContentFontSize));
        painter.setPen(kContentColour);
        drawTextInRect(painter, QRectF(kTextLeft, kThumbOrigin.y() + 22, contentWidth(w), 30), m_content,
                       TextBreak::TruncateTail);
    }
    painter.setFont(systemFont(kTitleFontSize));
    painter.setPen(Qt::black);
    if (hasSummary)
        drawTextInRect(painter, QRectF(kTextLeft, kThumbOrigin.y() - 2, titleWidth(w), 15), m_title, TextBreak::TruncateTail);
    else
        drawTextInRect(painter, QRectF(kTextLeft, kThumbOrigin.y() - 2, titleWidth(w), 50), m_title, TextBreak::WrapCharacters);
}

void NewsItemView::drawBadge(QPainter& painter) const
{
    if (m_newsType.isEmpty())
        return;
    const QRectF fill = badgeRect();
    painter.fillRect(fill, kBadgeColour);
    painter.setFont(systemFont(kBadgeFontSize));
    painter.setPen(Qt::white);
    // Shifted down by 1 inside the red fill, centred, and truncated in the middle when too long.
    drawTextInRect(painter, fill.translated(0, 1), m_newsType, TextBreak::TruncateMiddle, Qt::AlignHCenter);
}

// A grey line over a white one along the bottom; both lie inside the row so neither is lost
// to the next row.
void NewsItemView::drawSeparator(QPainter& painter) const
{
    // The separator follows the row's own width, unlike the text, which follows the screen width.
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const qreal left = kThumbOrigin.x();
    painter.fillRect(QRectF(left, h - 2, w - 2 * left, 1), kSeparatorColour);
    painter.fillRect(QRectF(left, h - 1, w - 2 * left, 1), Qt::white);
}
