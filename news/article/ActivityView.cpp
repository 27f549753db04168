/*
 * Draws the activity card by hand and places its one picture view. The card is a bordered white
 * rectangle with a rounded coloured tag in white text and a black title to the tag's right, plus
 * grey wrapped text for a text card. The first paint of a picture or text card schedules
 * startPicture on the main loop. A picture card then loads through the shared loader, and
 * pictureArrived resizes the card about its centre and calls the handler. tagRect and titleRect
 * both derive from tagTop and sizeWithTagName, so the painting and outside callers see the same
 * rectangles.
 */
#include "news/article/ActivityView.h"

#include "kit/ColorUtils.h"
#include "platform/core/Scheduler.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextDrawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

namespace {

// The thumbnail's frame on a text card. A picture card replaces it in startPicture with a
// full-width frame.
constexpr QRectF kThumbFrame(220, 9, 52, 52);
constexpr qreal kTagLeft = 10;
constexpr qreal kTagHeight = 15;
constexpr qreal kTagRadius = 3;
constexpr qreal kTagPadding = 6;
constexpr qreal kTitleGap = 14;
constexpr qreal kTitleWidth = 175;
constexpr qreal kTitleHeight = 15;
constexpr qreal kTitleRise = 2;
constexpr qreal kTagFontSize = 12;
constexpr qreal kTitleFontSize = 15;
constexpr qreal kContentFontSize = 12;
constexpr QRectF kContentRect(10, 20, 180, 30); // y below the thumbnail's top
// A type-1 card before its picture: the picture's place, then the tag below it.
constexpr qreal kPicturePlaceholderHeight = 109;
// The tag's top while a picture card waits: the 109-point placeholder starts at y 1, and 110 plus
// 5 gives 115.
constexpr qreal kTagTopBeforePicture = 115;
constexpr qreal kTagBelowPicture = 5;
constexpr qreal kTextBelowPicture = 26;
// A tag never takes more than the card leaves beside the title.
constexpr qreal kTagMaxWidth = 100;
constexpr auto kCardColour = "#ffffff";
constexpr auto kBorderColour = "#dcdcdc";
constexpr auto kTagColour = "#34d0f1";
constexpr auto kContentColour = "#bbbbbb";
constexpr auto kPlaceholder = "bg_pgm_default";

} // namespace

ActivityView::ActivityView(const QRectF& frame)
    : View(frame)
    , m_tagFont(systemFont(kTagFontSize))
{
    m_pictureView = new ImageView(kThumbFrame);
    m_pictureView->setName(QStringLiteral("pictureView"));
    m_pictureView->setContentMode(ContentMode::ScaleAspectFill);
    m_pictureView->setClipsToBounds(true);
    addSubview(m_pictureView);
}

qreal ActivityView::sizeWithTagName() const
{
    const QFontMetricsF metrics(m_tagFont);
    // Eliding at 100 points caps the tag. A long name ends in an ellipsis, so the title starts no
    // more than about 120 points from the left (10 + 100 + 6 + 14 − 10 inset).
    const QString shown = metrics.elidedText(m_tagName, Qt::ElideRight, kTagMaxWidth);
    return metrics.horizontalAdvance(shown) + kTagPadding;
}

qreal ActivityView::tagTop() const
{
    // Once a picture card's picture has arrived, the tag sits 5 points below it, so a 150-high
    // picture gives 155. Other types align the tag with the thumbnail's top, 9.
    if (m_type == PictureCard)
        return m_pictureArrived ? m_pictureView->frame().height() + kTagBelowPicture : kTagTopBeforePicture;
    return m_pictureView->frame().y();
}

QRectF ActivityView::tagRect() const
{
    return QRectF(kTagLeft, tagTop(), sizeWithTagName(), kTagHeight);
}

QRectF ActivityView::titleRect() const
{
    // For example, a tag measured at 40 puts the title at x 54. On a text card the title is at y
    // 7, 2 points above the tag.
    return QRectF(sizeWithTagName() + kTitleGap, tagTop() - kTitleRise, kTitleWidth, kTitleHeight);
}

void ActivityView::startPicture()
{
    // paintEvent schedules this call on every paint until the flag is set, so several queued calls
    // can arrive; only the first one acts.
    if (m_pictureRequested)
        return;
    m_pictureRequested = true;
    const QPixmap placeholder = ImageView::imageNamed(QString::fromLatin1(kPlaceholder));
    // A text card only fills its thumbnail from the address over the placeholder. Its size stays
    // as it is, and pictureArrived and the handler are not reached.
    if (m_type == TextCard) {
        m_pictureView->setImageWithUrl(QUrl(m_imageUrl), placeholder);
        return;
    }
    // The picture spans the card inside its 1-point border and is shown at placeholder height
    // until the real picture arrives.
    m_pictureView->setFrame(QRectF(1, 1, bounds().width() - 2, kPicturePlaceholderHeight));
    m_pictureView->setImage(placeholder);
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    const QUrl url(m_imageUrl);
    // With no loader or no usable address, the card settles at once with the placeholder, so the
    // owner's handler still runs.
    if (!loader || !url.isValid() || url.isEmpty()) {
        pictureArrived(QPixmap());
        return;
    }
    // The card is passed as the loader's context object. The callback converts the image and
    // settles the card.
    loader->loadImage(url, this, [this](const QImage& image) { pictureArrived(QPixmap::fromImage(image)); });
}

// Also after a failure: the card then keeps the placeholder's height, and the article still
// hears that the card is settled.
void ActivityView::pictureArrived(const QPixmap& picture)
{
    m_pictureArrived = true;
    // A null or zero-width picture keeps the placeholder frame and avoids dividing by zero below.
    if (!picture.isNull() && picture.width() > 0) {
        m_pictureView->setImage(picture);
        const qreal w = bounds().width();
        // The height scales with the card's width. A 600×400 picture on a 300-wide card gives 200,
        // and the card becomes 226 high.
        const qreal h = picture.height() * w / picture.width();
        const QRectF pictureFrame = m_pictureView->frame();
        m_pictureView->setFrame(QRectF(pictureFrame.x(), pictureFrame.y(), pictureFrame.width(), h));
        const QRectF old = frame();
        const qreal height = h + kTextBelowPicture;
        // The card is resized about its old centre; the owner moves it to its final place
        // afterwards.
        setFrame(QRectF(old.x(), old.center().y() - height / 2, old.width(), height));
    }
    update();
    // The handler runs after the resize, so the owner reads the new frame.
    if (m_handler)
        m_handler();
}

void ActivityView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colorFromHexString(QString::fromLatin1(kBorderColour)));
    painter.setBrush(colorFromHexString(QString::fromLatin1(kCardColour)));
    // The half-point inset keeps the 1-point border line inside the bounds.
    painter.drawRect(QRectF(bounds()).adjusted(0.5, 0.5, -0.5, -0.5));

    if (m_type == TextCard) {
        painter.setFont(systemFont(kContentFontSize));
        painter.setPen(colorFromHexString(QString::fromLatin1(kContentColour)));
        // The grey text's rectangle moves with the picture view's y, so it starts 20 points below
        // the thumbnail's top.
        drawTextInRect(painter, kContentRect.translated(0, m_pictureView->frame().y()), m_content, TextBreak::WrapWords);
    }
    if ((m_type == TextCard || m_type == PictureCard) && !m_pictureRequested) {
        // Fetched after this drawing: the card must not change its size while it is drawn.
        QPointer<ActivityView> self(this);
        Scheduler::instance().runOnMain([self] {
            if (self)
                self->startPicture();
        });
    }

    const QRectF tag = tagRect();
    QPainterPath tagPath;
    tagPath.addRoundedRect(tag, kTagRadius, kTagRadius);
    painter.fillPath(tagPath, colorFromHexString(QString::fromLatin1(kTagColour)));
    painter.setFont(m_tagFont);
    painter.setPen(Qt::white);
    // The tag text is drawn in the same font that sizeWithTagName measured, so it fits the
    // rectangle's width; TruncateTail cuts anything beyond it.
    drawTextInRect(painter, tag, m_tagName, TextBreak::TruncateTail, Qt::AlignCenter);

    const QFont titleFont = systemFont(kTitleFontSize);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    const QRectF title = titleRect();
    drawTextInRect(painter, title, m_title, TextBreak::TruncateTail);
}
