/*
 * Builds one half of a grid row: a clipped, aspect-filled picture above a one-line title and a
 * one-line date. layoutSubviews places the three from the view's bounds, configure fills them from
 * a NewsModel, and the tap recognizer on the half is what the owning cell listens to.
 */
#include "news/list/LivePlayItemView.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QUrl>

namespace {

const QColor kSubTitleColour(87, 87, 87);
const QColor kTitleColour(30, 30, 30);
constexpr qreal kTextGap = 4;
constexpr qreal kTitleHeight = 20;
constexpr qreal kSubTitleHeight = 16;
constexpr qreal kTitleFontSize = 14;
constexpr qreal kSubTitleFontSize = 11;
constexpr qreal kBottomGap = 4;

} // namespace

LivePlayItemView::LivePlayItemView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::white);

    m_imageView = new ImageView();
    m_imageView->setName(QStringLiteral("imageView"));
    m_imageView->setContentMode(ContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    // The picture takes no touches itself, so taps fall to the half, which carries the tap
    // recognizer.
    m_imageView->setUserInteractionEnabled(false);
    addSubview(m_imageView);

    m_titleLabel = new Label();
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(systemFont(kTitleFontSize));
    m_titleLabel->setTextColor(kTitleColour);
    m_titleLabel->setNumberOfLines(1);
    addSubview(m_titleLabel);

    m_subTitleLabel = new Label();
    m_subTitleLabel->setName(QStringLiteral("subTitleLabel"));
    m_subTitleLabel->setFont(systemFont(kSubTitleFontSize));
    m_subTitleLabel->setTextColor(kSubTitleColour);
    m_subTitleLabel->setNumberOfLines(1);
    addSubview(m_subTitleLabel);

    m_tapGesture = new TapGestureRecognizer();
    addGestureRecognizer(m_tapGesture);
    // Laid out once here so the subviews already have frames from the constructor's frame before
    // any layout pass runs.
    layoutSubviews();
}

void LivePlayItemView::layoutSubviews()
{
    const QRectF b = bounds();
    // The picture takes what the text leaves of the half's fixed height, cropped to fill it.
    const qreal pictureHeight = b.height() - kTextGap - kTitleHeight - kSubTitleHeight - kBottomGap;
    // Example with the 140 height: 140 - 4 - 20 - 16 - 4 = 96, so the picture spans 0..96, the
    // title 100..120, the date 120..136, and 4 is left free at the bottom.
    m_imageView->setFrame(QRectF(0, 0, b.width(), pictureHeight));
    m_titleLabel->setFrame(QRectF(0, pictureHeight + kTextGap, b.width(), kTitleHeight));
    m_subTitleLabel->setFrame(QRectF(0, pictureHeight + kTextGap + kTitleHeight, b.width(), kSubTitleHeight));
}

void LivePlayItemView::configure(const NewsModel& news)
{
    m_titleLabel->setText(news.title);
    // The placeholder is shown until the thumb address loads; a thumb that is empty or invalid
    // leaves only the placeholder.
    m_imageView->setImageWithUrl(QUrl(news.thumb), ImageView::imageNamed(QString::fromLatin1(kPlaceholder)));
    // The second line shows the creation date, not a summary.
    m_subTitleLabel->setText(news.createDate);
    // Ids arrive as 32-bit numbers, so the tag holds them whole.
    setTag(int(news.newsId));
}
