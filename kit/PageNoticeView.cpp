/*
 * Builds a centred message label and, when an action title is given, a button under it with
 * rounded ends. place() lays both out at fixed sizes; it runs at construction and again on every
 * resize.
 */
#include "kit/PageNoticeView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

constexpr qreal kSide = 20;
constexpr qreal kMessageHeight = 44;
constexpr qreal kFontSize = 15;
constexpr qreal kButtonGap = 16;
constexpr qreal kButtonWidth = 140;
constexpr qreal kButtonHeight = 40;
const QColor kMessageColour(110, 110, 110);
const QColor kActionColour(51, 120, 199);

} // namespace

PageNoticeView::PageNoticeView(const QRectF& frame, const QString& message, const QString& actionTitle,
                               std::function<void()> action)
    : View(frame)
{
    setName(QStringLiteral("pageNotice"));
    setBackgroundColor(Qt::transparent);
    m_message = new Label(QRectF());
    m_message->setName(QStringLiteral("lblPageNotice"));
    m_message->setNumberOfLines(0);
    m_message->setTextAlignment(Qt::AlignCenter);
    m_message->setFont(systemFont(kFontSize));
    m_message->setTextColor(kMessageColour);
    m_message->setText(message);
    addSubview(m_message);
    // With an empty title no button is made, and the action is dropped.
    if (!actionTitle.isEmpty()) {
        m_button = new Button(QRectF());
        m_button->setName(QStringLiteral("btnPageNotice"));
        m_button->setTitle(actionTitle);
        m_button->setTitleColor(kActionColour);
        m_button->titleLabel()->setFont(systemFont(kFontSize));
        m_button->setBackgroundColor(Qt::white);
        m_button->setBorderWidth(1);
        m_button->setBorderColor(kActionColour);
        // A radius of half the height gives fully round ends.
        m_button->setCornerRadius(kButtonHeight / 2);
        // The action is moved into the handler; an empty function makes a tap do nothing.
        m_button->addTarget(ControlEvent::TouchUpInside, [action = std::move(action)](Control*) {
            if (action)
                action();
        });
        addSubview(m_button);
    }
    place();
}

void PageNoticeView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    place();
}

void PageNoticeView::place()
{
    const qreal width = bounds().width();
    if (m_message)
        m_message->setFrame(QRectF(kSide, 0, std::max<qreal>(0, width - 2 * kSide), kMessageHeight));
    if (m_button)
        m_button->setFrame(QRectF((width - kButtonWidth) / 2, kMessageHeight + kButtonGap, kButtonWidth, kButtonHeight));
}
