/*
 * Builds the live page's poster area from a hidden poster button and a hidden two-line name label,
 * then lays them out for the tag in LivePosterData. showPosterWithInfos resets both subviews,
 * bumps m_generation and hands off to one of three layouts. The landscape and portrait layouts
 * fetch the picture through loadPoster and lay out only when it arrives, falling back to the
 * name-only layout when no usable picture comes back. Each layout reports a width-to-height ratio
 * through the stored RatioBlock, and the name-only and portrait layouts size the name from
 * bounds() after that report.
 */
#include "guide/detail/LivePosterView.h"

#include "platform/core/AppInfo.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPixmap>
#include <QUrl>

namespace {

constexpr int kNameLines = 2;
constexpr qreal kNoPosterSide = 10;      // the name's inset on each side without a poster
constexpr qreal kNameBottomGap = 30;     // the name's height is the area's less this
constexpr qreal kPortraitNameShift = 123; // the name's left edge is the poster's width less this
constexpr qreal kPortraitNameTop = -20;
constexpr qreal kPortraitNameGap = 10;

qreal screenWidth()
{
    return AppInfo::instance().screenSize().width();
}

} // namespace

LivePosterView::LivePosterView(const QRectF& frame)
    : BaseDetailSubView(frame)
{
    setName(QStringLiteral("posterView"));
    setClipsToBounds(true);
    m_poster = new Button();
    m_poster->setName(QStringLiteral("imgvPoster"));
    m_poster->imageView()->setContentMode(ContentMode::ScaleToFill);
    m_poster->setClipsToBounds(true);
    m_poster->setAdjustsImageWhenHighlighted(false);
    m_poster->setHidden(true);
    addSubview(m_poster);

    m_name = new Label();
    m_name->setName(QStringLiteral("lblPgmName"));
    m_name->setNumberOfLines(kNameLines);
    m_name->setBackgroundColor(Qt::transparent);
    m_name->setTextAlignment(Qt::AlignCenter);
    m_name->setFont(fontWithName(QString::fromLatin1(kNameFont), kNameFontSize));
    m_name->setTextColor(Qt::white);
    m_name->setHidden(true);
    addSubview(m_name);
}

// Height follows the area's ratio less the inset, width keeps the picture's ratio, and the frame
// is pinned one inset from the right edge. A 375-wide screen gives height 375 / 2.397 − 16 ≈
// 140.4; a 300×400 picture then gives width ≈ 105.3, x = 375 − 105.3 − 16 ≈ 253.7 and y = 8. A
// picture of zero height gives a zero-width frame rather than a division by zero.
QRectF LivePosterView::portraitPosterFrame(qreal screenWidth, const QSizeF& image)
{
    const qreal height = screenWidth / kNoPosterRatio - kPortraitInset;
    const qreal width = image.height() > 0 ? height * image.width() / image.height() : 0;
    return QRectF(screenWidth - width - kPortraitInset, kPortraitTop, width, height);
}

// Full width, with height scaled by the picture's ratio: 375 wide and a 640×360 picture give
// height 210.9. A picture of zero width gives zero height.
QRectF LivePosterView::landscapePosterFrame(qreal screenWidth, const QSizeF& image)
{
    const qreal height = image.width() > 0 ? screenWidth * image.height() / image.width() : 0;
    return QRectF(0, 0, screenWidth, height);
}

void LivePosterView::showPosterWithInfos(const LivePosterData& data, RatioBlock finishedLoading)
{
    m_data = data;
    m_block = std::move(finishedLoading);
    ++m_generation; // a picture still on its way belongs to the poster shown before
    m_name->setHidden(true);
    m_poster->setHidden(true);
    // Clearing the image keeps the previous poster from showing while the new one loads.
    m_poster->setImage(QPixmap());
    switch (data.tag) {
    case LivePosterData::kNoPoster:
        showPosterWithNoPoster();
        break;
    case LivePosterData::kLandscape:
        showPosterWithHPoster();
        break;
    case LivePosterData::kPortrait:
        showPosterWithVPoster();
        break;
    // Any other tag leaves both subviews hidden and reports no ratio.
    default:
        break;
    }
}

void LivePosterView::showPosterWithNoPoster()
{
    m_poster->setHidden(true);
    m_name->setHidden(false);
    m_name->setText(m_data.pgm_name);
    report(kNoPosterRatio); // the page sizes the area first; the name takes its height
    // The name spans the width less 10 on each side (355 on a 375-wide screen) and takes its
    // height from the bounds the page has just set.
    m_name->setFrame(QRectF(kNoPosterSide, 0, screenWidth() - 2 * kNoPosterSide, bounds().height() - kNameBottomGap));
}

void LivePosterView::showPosterWithHPoster()
{
    m_poster->setHidden(false);
    QPointer<LivePosterView> self(this);
    // The name stays hidden here. The ratio reported is the picture's own, so 640×360 reports ≈
    // 1.778.
    loadPoster([self](const QImage& image) {
        if (!self)
            return;
        // A null or degenerate picture falls back to the name alone.
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
            self->showPosterWithNoPoster();
            return;
        }
        self->m_poster->setFrame(landscapePosterFrame(screenWidth(), QSizeF(image.size())));
        self->m_poster->setImage(QPixmap::fromImage(image));
        self->report(qreal(image.width()) / image.height());
    });
}

void LivePosterView::showPosterWithVPoster()
{
    m_poster->setHidden(false);
    // The name shows at once with its earlier frame; it is placed beside the poster only when the
    // picture arrives.
    m_name->setHidden(false);
    m_name->setText(m_data.pgm_name);
    QPointer<LivePosterView> self(this);
    loadPoster([self](const QImage& image) {
        if (self)
            self->reloadPosterWhenSuccessForImages(image);
    });
}

void LivePosterView::reloadPosterWhenSuccessForImages(const QImage& image)
{
    if (image.isNull() || image.height() <= 0) {
        showPosterWithNoPoster();
        return;
    }
    const QRectF poster = portraitPosterFrame(screenWidth(), QSizeF(image.size()));
    m_poster->setFrame(poster);
    m_poster->setImage(QPixmap::fromImage(image));
    report(kNoPosterRatio);
    // With the 105.3-wide poster above on a 375-wide screen, x = 105.3 − 123 ≈ −17.7 and width =
    // 375 − 105.3 − 10 ≈ 259.7.
    m_name->setFrame(QRectF(poster.width() - kPortraitNameShift, kPortraitNameTop,
                            screenWidth() - poster.width() - kPortraitNameGap, bounds().height() - kNameBottomGap));
}

void LivePosterView::loadPoster(std::function<void(const QImage&)> done)
{
    // Captured now, so that the answer can be matched against the generation current when it
    // arrives.
    const int generation = m_generation;
    QPointer<LivePosterView> self(this);
    const QUrl url(m_data.url, QUrl::TolerantMode);
    // An empty or unparsable address answers synchronously with a null image, before loadPoster
    // returns, so the caller takes its fallback at once.
    if (!url.isValid() || url.isEmpty()) {
        done(QImage());
        return;
    }
    ImageUrlLoader::shared()->loadImage(url, this, [self, generation, done = std::move(done)](const QImage& image) {
        // Drops the answer if the view is gone or showPosterWithInfos ran again after this
        // request.
        if (self && self->m_generation == generation)
            done(image);
    });
}

void LivePosterView::report(qreal ratio)
{
    // With no block stored, the ratio is dropped.
    if (m_block)
        m_block(ratio);
}
