/*
 * Builds the now-and-next programme lines of a channel row in code, styles them and places them on
 * each layout pass. makeFromNib creates the labels and the play icon and adds them before it calls
 * awakeFromNib, which dereferences every label and so needs them to exist. updateFontSizeForLabel
 * rescales each font from the size first seen on that label. layoutSubviews stacks two
 * fixed-height lines centred in whatever height the view is given.
 */
#include "guide/live/LiveItemView.h"

#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/SystemColors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kBadgeFontSize = 10;
constexpr qreal kCurrentFontSize = 14;
constexpr qreal kNextFontSize = 12;
constexpr qreal kBadgeWidth = 30;
constexpr qreal kBadgeHeight = 16;
constexpr qreal kLineHeight = 20;
constexpr qreal kGap = 6;
constexpr qreal kPlayIconSide = 14;
const QColor kBadgeColor(51, 120, 199);
const QColor kNextBadgeColor(200, 200, 200);

// Every label truncates at the tail, so a long programme name ends in an ellipsis instead of
// wrapping out of its fixed line.
Label* makeLabel(const QString& name, qreal size)
{
    auto* label = new Label();
    label->setName(name);
    label->setFont(systemFont(size));
    label->setLineBreakMode(Label::LineBreakMode::TruncatingTail);
    return label;
}

} // namespace

qreal LiveItemView::scaledFontSize(qreal size, qreal screenWidth)
{
    // The scale is linear in width: on a screen 1.2 times the design width, a size of 14 becomes
    // 16.8.
    return size * screenWidth / ScreenMetrics::kNarrowDesignWidth;
}

LiveItemView::LiveItemView(const QRectF& frame) : View(frame) { }

LiveItemView* LiveItemView::makeFromNib()
{
    // This starting frame is replaced by whatever frame the owner sets; layoutSubviews works from
    // the bounds it finds at layout time.
    auto* view = new LiveItemView(QRectF(0, 0, 200, 44));
    view->setName(QString::fromLatin1(kNibName));
    view->m_curTimeLabel = makeLabel(QStringLiteral("curTimeLabel"), kBadgeFontSize);
    view->m_curTimeLabel->setText(QStringLiteral("当前"));
    view->m_curTimeLabel->setTextAlignment(Qt::AlignCenter);
    view->m_curTimeLabel->setBackgroundColor(kBadgeColor);
    view->m_curTimeLabel->setCornerRadius(3);
    view->m_nextTimeLabel = makeLabel(QStringLiteral("nextTimeLabel"), kBadgeFontSize);
    view->m_nextTimeLabel->setText(QStringLiteral("稍后"));
    view->m_nextTimeLabel->setTextAlignment(Qt::AlignCenter);
    view->m_nextTimeLabel->setBorderColor(kNextBadgeColor);
    view->m_nextTimeLabel->setBorderWidth(1);
    view->m_nextTimeLabel->setCornerRadius(3);
    view->m_curPGMNameLabel = makeLabel(QStringLiteral("curPGMNameLabel"), kCurrentFontSize);
    view->m_nextPGMNameLabel = makeLabel(QStringLiteral("nextPGMNameLabel"), kNextFontSize);
    view->m_playIconView = new ImageView();
    view->m_playIconView->setName(QStringLiteral("playIconView"));
    view->m_playIconView->setImageNamed(QStringLiteral("icon_play_small"));
    for (View* part : QList<View*>{view->m_curTimeLabel, view->m_nextTimeLabel, view->m_curPGMNameLabel,
                                   view->m_nextPGMNameLabel, view->m_playIconView})
        view->addSubview(part);
    view->awakeFromNib();
    return view;
}

void LiveItemView::awakeFromNib()
{
    m_curTimeLabel->setTextColor(Qt::white);
    m_curPGMNameLabel->setTextColor(Qt::black);
    m_nextPGMNameLabel->setTextColor(SystemColors::secondaryText());
    m_nextTimeLabel->setTextColor(SystemColors::secondaryText());
    for (Label* label : {m_curTimeLabel.data(), m_curPGMNameLabel.data(), m_nextPGMNameLabel.data(), m_nextTimeLabel.data()})
        updateFontSizeForLabel(label);
}

void LiveItemView::updateFontSizeForLabel(Label* label)
{
    if (!label)
        return;
    // The layout's size is remembered on the label, so scaling twice does not compound; the
    // exact scaled size is kept beside the whole-pixel font that draws it.
    QFont font = label->font();
    // Example: a 14-pixel label on a screen 1.2 times the design width stores 14 and 16.8 and
    // draws at 17; a later call reads 14 back, not 17.
    const QVariant base = label->property(kLayoutSizeProperty);
    const qreal size = base.isValid() ? base.toReal() : qreal(font.pixelSize());
    const qreal scaled = scaledFontSize(size, AppInfo::instance().screenSize().width());
    label->setProperty(kLayoutSizeProperty, size);
    label->setProperty(kScaledSizeProperty, scaled);
    // The size is rounded to whole pixels and never goes below 1, since a pixel size must be
    // positive.
    font.setPixelSize(std::max(1, int(std::lround(scaled))));
    label->setFont(font);
}

void LiveItemView::layoutSubviews()
{
    const QRectF area = bounds();
    // Example: a view 44 high gives top (44 - 40) / 2 = 2, badges at y 4 and 24, and names at y 2
    // and 22.
    const qreal top = (area.height() - 2 * kLineHeight) / 2;
    const qreal textX = kBadgeWidth + kGap;
    // Names start after the badge and the gap (x 36) and stop short of the play icon. At width 200
    // this leaves 200 - 36 - 14 - 6 = 144; a view that is too narrow gets 0, not a negative width.
    const qreal textWidth = std::max<qreal>(0, area.width() - textX - kPlayIconSide - kGap);
    m_curTimeLabel->setFrame(QRectF(0, top + (kLineHeight - kBadgeHeight) / 2, kBadgeWidth, kBadgeHeight));
    m_curPGMNameLabel->setFrame(QRectF(textX, top, textWidth, kLineHeight));
    m_nextTimeLabel->setFrame(QRectF(0, top + kLineHeight + (kLineHeight - kBadgeHeight) / 2, kBadgeWidth, kBadgeHeight));
    m_nextPGMNameLabel->setFrame(QRectF(textX, top + kLineHeight, textWidth, kLineHeight));
    m_playIconView->setFrame(QRectF(area.width() - kPlayIconSide, top + (kLineHeight - kPlayIconSide) / 2,
                                    kPlayIconSide, kPlayIconSide));
}
