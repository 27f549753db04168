/*
 * Draws a title bar: a centred bold title, an invisible button over the whole area that passes
 * taps to the delegate, and a status dot painted directly by the view rather than as a subview.
 * makeFromNib builds the widgets and lays them out once. layoutSubviews moves the dot to just
 * before the title text. setStatusOn recolours the dot, and paintEvent draws it into its frame.
 */
#include "panels/home/RCTitleView.h"

#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/BoxPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal kNibWidth = 200;
constexpr qreal kNibHeight = 44;
constexpr qreal kDotSide = 10;
constexpr qreal kDotGap = 6;
constexpr qreal kTitlePixelSize = 18;
const QColor kNibDotColor(155, 155, 155);
const QColor kOnColor(0, 255, 0); // the platform's green
const QColor kOffColor(255, 255, 255, 128);
// What a screen reader hears of the dot.
constexpr auto kOnDescription = "已连接";
constexpr auto kOffDescription = "未连接";

qreal screenWidth()
{
    return AppInfo::instance().screenSize().width();
}

// The dot's corner radius for its height on a screen W points wide.
constexpr qreal dotRadius(qreal height, qreal w)
{
    return height * ScreenMetrics::scale(w, ScreenMetrics::kNarrowDesignWidth) * 0.5;
}

} // namespace

RCTitleView::RCTitleView(const QRectF& frame)
    : View(frame)
    , m_statusColor(kNibDotColor)
    , m_statusDotFrame(0, 0, kDotSide, kDotSide)
    , m_statusDotRadius(dotRadius(kDotSide, screenWidth()))
{
}

RCTitleView* RCTitleView::makeFromNib()
{
    auto* view = new RCTitleView(QRectF(0, 0, kNibWidth, kNibHeight));
    view->setName(QString::fromLatin1(kNibName));

    auto* label = new Label();
    label->setName(QStringLiteral("titleLabel"));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setTextColor(Qt::white);
    QFont font = label->font();
    font.setPixelSize(int(kTitlePixelSize));
    font.setBold(true);
    label->setFont(font);
    view->addSubview(label);
    view->setTitleLabel(label);

    auto* button = new Button();
    button->setName(QStringLiteral("actionButton"));
    view->addSubview(button);
    view->setActionButton(button);
    view->layoutSubviews();
    return view;
}

void RCTitleView::setActionButton(Button* button)
{
    m_actionButton = button;
    if (button)
        button->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { actionButtonPressed(qobject_cast<Button*>(sender)); });
}

void RCTitleView::setStatusOn(bool on)
{
    m_statusColor = on ? kOnColor : kOffColor;
    setAccessibleDescription(QString::fromUtf8(on ? kOnDescription : kOffDescription));
    // Only the dot's pixels are repainted, with the new colour and the matching screen-reader
    // text.
    update(statusDotPixels());
}

void RCTitleView::actionButtonPressed(Button* sender)
{
    if (m_delegate)
        m_delegate->actionButtonClicked(sender);
}

void RCTitleView::layoutSubviews()
{
    const QRectF area = bounds();
    if (m_actionButton)
        m_actionButton->setFrame(area);
    if (!m_titleLabel)
        return;
    // The title is centred; the dot sits just before its text.
    const qreal textWidth = std::min(m_titleLabel->textSize(area.width()).width(), area.width() - 2 * (kDotSide + kDotGap));
    m_titleLabel->setFrame(area);
    const QSizeF dot = m_statusDotFrame.size();
    const qreal x = std::max<qreal>(0, (area.width() - textWidth) / 2 - kDotGap - dot.width());
    // Repainting the old place before the move and the new place after clears the dot where it
    // was.
    update(statusDotPixels());
    m_statusDotFrame = QRectF(QPointF(x, (area.height() - dot.height()) / 2), dot);
    update(statusDotPixels());
    // Raised over the label so the full-area button keeps receiving the taps.
    if (m_actionButton)
        m_actionButton->raise();
}

QRect RCTitleView::statusDotPixels() const
{
    // Where a view of the dot's frame would stand.
    return pixelsOf(m_statusDotFrame);
}

void RCTitleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    const QRect dot = statusDotPixels();
    // The filled box is drawn at the origin after moving the painter to the dot's top-left corner.
    painter.translate(dot.topLeft());
    BoxPainter::paintFilled(painter, dot.size(), m_statusColor, m_statusDotRadius);
}
