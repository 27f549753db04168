/*
 * Builds the module page's title bar in code: a bold centred label filling the bar, and a small
 * square view rounded into a dot whose colour setStatusOn sets. makeFromNib assembles both,
 * switches the dot off and lays them out. Every title change lays out again, so the dot follows
 * the left edge of the centred text.
 */
#include "guide/live/RCWIFITitleView.h"

#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Font.h"

#include <algorithm>

namespace {

constexpr qreal kNibWidth = 160;
constexpr qreal kNibHeight = 44;
constexpr qreal kDotSide = 10;
constexpr qreal kDotGap = 6;
constexpr qreal kTitleSize = 17;

// Half the dot's height, scaled by the screen width over the narrow design width. On a screen
// exactly that wide, a 10-high dot gets radius 5, a full circle.
constexpr qreal dotRadius(qreal height, qreal w)
{
    return height * w / ScreenMetrics::kNarrowDesignWidth / 2;
}

} // namespace

const QColor RCWIFITitleView::kOnColor(0, 255, 0);
const QColor RCWIFITitleView::kOffColor(211, 211, 211);

RCWIFITitleView::RCWIFITitleView(const QRectF& frame) : View(frame) { }

RCWIFITitleView* RCWIFITitleView::makeFromNib()
{
    auto* view = new RCWIFITitleView(QRectF(0, 0, kNibWidth, kNibHeight));
    view->setName(QString::fromLatin1(kNibName));
    auto* label = new Label();
    label->setName(QStringLiteral("titleLabel"));
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(Qt::black);
    label->setFont(boldSystemFont(kTitleSize));
    view->addSubview(label);
    view->setTitleLabel(label);
    auto* dot = new View(QRectF(0, 0, kDotSide, kDotSide));
    dot->setName(QStringLiteral("statusIconView"));
    view->addSubview(dot);
    view->setStatusIconView(dot);
    // This is set after the dot is attached, so the dot takes the off colour at once.
    view->setStatusOn(false);
    view->layoutSubviews();
    return view;
}

void RCWIFITitleView::setStatusIconView(View* view)
{
    m_statusIconView = view;
    if (view)
        view->setCornerRadius(dotRadius(view->frame().height(), AppInfo::instance().screenSize().width()));
}

void RCWIFITitleView::setStatusOn(bool on)
{
    m_statusOn = on;
    if (m_statusIconView)
        m_statusIconView->setBackgroundColor(on ? kOnColor : kOffColor);
}

void RCWIFITitleView::setTitleWithCategoryName(const QString& name)
{
    if (m_titleLabel)
        m_titleLabel->setText(name);
    layoutSubviews();
}

void RCWIFITitleView::layoutSubviews()
{
    const QRectF area = bounds();
    // Without a label, nothing is placed, not even the dot.
    if (!m_titleLabel)
        return;
    m_titleLabel->setFrame(area);
    if (!m_statusIconView)
        return;
    // The dot sits just before the centred title.
    const qreal textWidth = std::min(m_titleLabel->textSize(area.width()).width(), area.width() - 2 * (kDotSide + kDotGap));
    const QSizeF dot = m_statusIconView->frame().size();
    // The dot ends 6 before the text. On the 160-wide bar, an 80-wide title gives x = 40 − 6 − 10
    // = 24. The text width is capped at 160 − 32 = 128, so a long title gives 16 − 16 = 0, and x
    // never goes below 0.
    const qreal x = std::max<qreal>(0, (area.width() - textWidth) / 2 - kDotGap - dot.width());
    // The dot is centred vertically: (44 − 10) / 2 = 17.
    m_statusIconView->setFrame(QRectF(QPointF(x, (area.height() - dot.height()) / 2), dot));
}
