#include "panels/home/RCTitleView.h"

#include "app/kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kNibWidth = 200;
constexpr qreal kNibHeight = 44;
constexpr qreal kDotSide = 10;
constexpr qreal kDotGap = 6;
constexpr qreal kTitlePixelSize = 18;
const QColor kNibDotColor(155, 155, 155);
const QColor kOnColor(0, 255, 0); // the platform's green
const QColor kOffColor(255, 255, 255, 128);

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

RCTitleView::RCTitleView(const QRectF& frame) : View(frame) { }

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

    auto* dot = new View(QRectF(0, 0, kDotSide, kDotSide));
    dot->setName(QStringLiteral("statusIconView"));
    dot->setBackgroundColor(kNibDotColor);
    view->addSubview(dot);
    view->setStatusIconView(dot);

    auto* button = new Button();
    button->setName(QStringLiteral("actionButton"));
    view->addSubview(button);
    view->setActionButton(button);
    view->layoutSubviews();
    return view;
}

void RCTitleView::setStatusIconView(View* view)
{
    m_statusIconView = view;
    if (view)
        view->setCornerRadius(dotRadius(view->frame().height(), screenWidth()));
}

void RCTitleView::setActionButton(Button* button)
{
    m_actionButton = button;
    if (button)
        button->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { actionButtonPressed(qobject_cast<Button*>(sender)); });
}

void RCTitleView::setStatusOn(bool on)
{
    if (m_statusIconView)
        m_statusIconView->setBackgroundColor(on ? kOnColor : kOffColor);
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
    if (m_statusIconView) {
        const QSizeF dot = m_statusIconView->frame().size();
        const qreal x = std::max<qreal>(0, (area.width() - textWidth) / 2 - kDotGap - dot.width());
        m_statusIconView->setFrame(QRectF(QPointF(x, (area.height() - dot.height()) / 2), dot));
        m_statusIconView->raise();
    }
    if (m_actionButton)
        m_actionButton->raise();
}
