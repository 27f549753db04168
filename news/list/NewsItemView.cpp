#include "news/list/NewsItemView.h"

#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QUrl>

#include "platform/core/AppInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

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
constexpr qreal kLinePitch = 1.2;
const QColor kBackground(240, 240, 240);
const QColor kContentColour(128, 128, 128);
const QColor kBadgeColour(190, 2, 1);
const QColor kSeparatorColour(219, 219, 219);
const QString kPicturePlaceholder = QStringLiteral("default_news_list_thumb");

[[nodiscard]] qreal screenWidth() { return AppInfo::instance().screenSize().width(); }
// Widths written as shares of a 320-pt screen scale with the screen.
[[nodiscard]] constexpr qreal pictureWidth(qreal w) { return w * 90 / 320; }
[[nodiscard]] constexpr qreal titleWidth(qreal w) { return w * 220 / 320; }
[[nodiscard]] constexpr qreal contentWidth(qreal w) { return w * 210 / 320; }
[[nodiscard]] constexpr qreal badgeWidth(qreal w) { return w * 30 / 320; }

// One line in the rectangle, the end replaced by an ellipsis when it does not fit.
void drawTruncated(QPainter& painter, const QRectF& rect, const QString& text, Qt::TextElideMode mode,
                   Qt::Alignment alignment)
{
    const QString shown = QFontMetricsF(painter.font()).elidedText(text, mode, rect.width());
    // The line is taller than some of the rectangles it is given: it may reach past their edge.
    painter.drawText(rect, int(alignment | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), shown);
}

// Wrapped at any character; lines are set at 1.2 times the font size (the phone's spacing,
// tighter than the CJK face's own), and a line that would reach below the rectangle is not drawn.
void drawCharWrapped(QPainter& painter, const QRectF& rect, const QString& text)
{
    const qreal pitch = QFontInfo(painter.font()).pixelSize() * kLinePitch;
    QTextLayout layout(text, painter.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int fitting = 0;
    for (qreal y = 0;; y += pitch) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        if (y + pitch <= rect.height() + 0.01)
            ++fitting;
    }
    layout.endLayout();
    for (int i = 0; i < fitting && i < layout.lineCount(); ++i)
        layout.lineAt(i).draw(&painter, rect.topLeft());
}

} // namespace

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
        picture->deleteLater();
    }
    m_pictureViews.clear();
    m_thumbView->setHidden(!m_images.isEmpty());
    const qreal w = pictureWidth(screenWidth());
    const QPixmap placeholder = ImageView::imageNamed(kPicturePlaceholder);
    for (int i = 0; i < m_images.size(); ++i) {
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
    return QRectF(w - bw - kBadgeRightMargin, kThumbOrigin.y() + 38, bw, kBadgeHeight);
}

void NewsItemView::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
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
        drawTruncated(painter, QRectF(kThumbOrigin.x(), kThumbOrigin.y() - 4, w - 20, 20), m_title, Qt::ElideRight,
                      Qt::AlignLeft);
        return;
    }
    const bool hasSummary = !m_content.isEmpty();
    if (hasSummary) {
        painter.setFont(systemFont(kContentFontSize));
        painter.setPen(kContentColour);
        drawTruncated(painter, QRectF(kTextLeft, kThumbOrigin.y() + 22, contentWidth(w), 30), m_content,
                      Qt::ElideRight, Qt::AlignLeft);
    }
    painter.setFont(systemFont(kTitleFontSize));
    painter.setPen(Qt::black);
    if (hasSummary)
        drawTruncated(painter, QRectF(kTextLeft, kThumbOrigin.y() - 2, titleWidth(w), 15), m_title, Qt::ElideRight,
                      Qt::AlignLeft);
    else
        drawCharWrapped(painter, QRectF(kTextLeft, kThumbOrigin.y() - 2, titleWidth(w), 50), m_title);
}

void NewsItemView::drawBadge(QPainter& painter) const
{
    if (m_newsType.isEmpty())
        return;
    const QRectF fill = badgeRect();
    painter.fillRect(fill, kBadgeColour);
    painter.setFont(systemFont(kBadgeFontSize));
    painter.setPen(Qt::white);
    drawTruncated(painter, fill.translated(0, 1), m_newsType, Qt::ElideMiddle, Qt::AlignHCenter);
}

// A grey line over a white one along the bottom; both lie inside the row so neither is lost
// to the next row.
void NewsItemView::drawSeparator(QPainter& painter) const
{
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const qreal left = kThumbOrigin.x();
    painter.fillRect(QRectF(left, h - 2, w - 2 * left, 1), kSeparatorColour);
    painter.fillRect(QRectF(left, h - 1, w - 2 * left, 1), Qt::white);
}
