/*
 * Shows a centred alert box over a dimmed window. The box holds a scrolling title and message, an
 * optional text field, and buttons that sit side by side when there are two and are stacked
 * otherwise. A file-wide list of shown alerts lets the topmost one take the keyboard back when one
 * above it closes. Buttons, Return, Escape and the back action all end in
 * dismissWithClickedButtonIndex(). That method calls the delegate's clicked, will-dismiss and
 * did-dismiss hooks around the callback and the removal, and checks after the outside calls that
 * the alert still exists.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Application.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal kBoxWidth = 270;
constexpr qreal kButtonHeight = 44;
constexpr qreal kMargin = 16;
constexpr qreal kFieldHeight = 28;
constexpr qreal kFieldGap = 12;
constexpr qreal kTextTop = 20;
constexpr qreal kTitleGap = 4;
constexpr qreal kTextBottom = 20;
// The box keeps this far from the window's top and bottom edges: the text scrolls within what is
// left, so the buttons always show.
constexpr qreal kWindowMargin = 20;
// The text part is never squeezed below this, however low the window.
constexpr qreal kLeastTextHeight = 44;
// Past this many characters the rest of a message is left out: nobody reads it in an alert, and
// laying out a book of text would hold the window up.
constexpr qsizetype kLongestShownMessage = 8000;

QString shownMessage(const QString& message)
{
    // A 9000-character message shows its first 8000 characters followed by an ellipsis.
    if (message.size() <= kLongestShownMessage)
        return message;
    return message.left(kLongestShownMessage) + QStringLiteral("…");
}

QList<QPointer<AlertView>>& shownAlerts()
{
    // Entries become null when their alert is destroyed, and show() prunes them before appending.
    static QList<QPointer<AlertView>> list;
    return list;
}

} // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : m_title(title)
    , m_message(message)
{
    setDelegate(delegate);
    setName(QStringLiteral("alert"));
    setBackgroundColor(QColor(0, 0, 0, 102));
    m_box = new View();
    m_box->setBackgroundColor(QColor(248, 248, 248));
    m_box->setCornerRadius(13);
    addSubview(m_box);
    // Title and message scroll together when they are taller than the window leaves room for.
    m_textScroll = new ScrollView();
    m_textScroll->setName(QStringLiteral("alertText"));
    m_textScroll->setBackgroundColor(Qt::transparent);
    m_box->addSubview(m_textScroll);
    m_titleLabel = new Label();
    m_titleLabel->setFont(boldSystemFont(17));
    m_titleLabel->setTextAlignment(Qt::AlignHCenter);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setText(shownMessage(title));
    m_textScroll->addSubview(m_titleLabel);
    m_messageLabel = new Label();
    m_messageLabel->setFont(systemFont(13));
    m_messageLabel->setTextAlignment(Qt::AlignHCenter);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setText(shownMessage(message));
    m_textScroll->addSubview(m_messageLabel);
    // The test is isNull, so an empty title still makes a cancel button, and that button always
    // takes index 0.
    m_hasCancel = !cancelButtonTitle.isNull();
    if (m_hasCancel)
        m_buttonTitles << cancelButtonTitle;
    m_buttonTitles << otherButtonTitles;
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        auto* button = new Button();
        button->setTitle(m_buttonTitles.at(i));
        button->setTitleColor(SystemColors::tint());
        // With a cancel button and others, the cancel button gets the regular font and the rest
        // bold. A lone button is bold either way.
        button->titleLabel()->setFont(i == 0 && m_hasCancel && m_buttonTitles.size() > 1 ? systemFont(17)
                                                                                         : boldSystemFont(17));
        button->setBackgroundColor(Qt::transparent);
        QPointer<AlertView> self(this);
        button->addTarget(ControlEvent::TouchUpInside, [self, i](Control*) {
            if (self)
                self->dismissWithClickedButtonIndex(i, true);
        });
        m_box->addSubview(button);
        m_buttons.append(button);
    }
}

void AlertView::setAlertViewStyle(Style style)
{
    m_style = style;
    // The field is created once, at the first PlainTextInput style. Later style changes only hide
    // it or show it.
    if (style == Style::PlainTextInput && !m_textField) {
        m_textField = new TextField();
        m_textField->setName(QStringLiteral("alertTextField"));
        m_textField->setBackgroundColor(Qt::white);
        m_textField->setBorderWidth(0.5);
        m_textField->setBorderColor(QColor(0, 0, 0, 60));
        m_textField->setCornerRadius(4);
        m_textField->setFont(systemFont(14));
        m_box->addSubview(m_textField);
    }
    if (m_textField)
        m_textField->setHidden(style != Style::PlainTextInput);
    // Relaid out only while showing, because show() lays the alert out anyway.
    if (m_showing)
        layoutSubviews();
}

TextField* AlertView::textFieldAtIndex(int index) const
{
    // Only index 0 gives the field, and only while the style asks for text.
    return index == 0 && m_style == Style::PlainTextInput ? m_textField : nullptr;
}

AlertViewDelegate* AlertView::delegate() const
{
    // Once a delegate that is a QObject has gone (m_delegateObject tests false), no delegate is
    // returned instead of the old pointer.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void AlertView::setDelegate(AlertViewDelegate* delegate)
{
    m_delegate = delegate;
    // The dynamic_cast finds a QObject only for delegates that also derive from it. For other
    // delegates it gives null, so they are returned just as they were set.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QList<AlertView*> AlertView::visibleAlerts()
{
    QList<AlertView*> list;
    for (const auto& alert : shownAlerts()) {
        if (alert && alert->m_showing)
            list.append(alert);
    }
    return list;
}

void AlertView::show()
{
    if (m_showing)
        return;
    Window* window = Application::shared().keyWindow();
    if (!window) {
        // Nowhere to show it (no window yet, or none any more): the alert goes as if dismissed,
        // since nothing else would ever free it.
        deleteLater();
        return;
    }
    m_showing = true;
    // Pruned and then appended, so the list keeps the order in which the alerts were shown and the
    // last live entry is the topmost.
    shownAlerts().removeAll(nullptr);
    shownAlerts().append(this);
    setFrame(window->bounds());
    window->addOverlay(this);
    // The mouse's back button (or Escape once the keyboard went elsewhere) answers as Escape does.
    if (escapeButtonIndex() >= 0) {
        QPointer<AlertView> self(this);
        BackNavigation::setBackAction(this, [self] {
            if (self)
                self->dismissWithClickedButtonIndex(self->escapeButtonIndex(), true);
        });
    }
    layoutSubviews();
    // Focus goes to the text field or to the alert itself, so that Return and Escape reach
    // keyPressEvent().
    takeKeyboard();
}

void AlertView::takeKeyboard()
{
    if (m_textField && m_style == Style::PlainTextInput)
        m_textField->becomeFirstResponder();
    else
        setFocus(Qt::OtherFocusReason);
}

int AlertView::preferredButtonIndex() const
{
    // The last button. With cancel "Cancel" and others ["OK"], Return picks 1, which is OK. With
    // no buttons this is -1, and Return does nothing.
    return numberOfButtons() - 1;
}

int AlertView::escapeButtonIndex() const
{
    // A cancel button, when there is one, is always index 0.
    if (m_hasCancel)
        return 0;
    // A lone button answers Escape as well, unless the alert asks for text: that button takes
    // what was typed, and Escape never confirms typing.
    return numberOfButtons() == 1 && m_style != Style::PlainTextInput ? 0 : -1;
}

void AlertView::keyPressEvent(QKeyEvent* event)
{
    int index = -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        index = preferredButtonIndex();
        break;
    case Qt::Key_Escape:
        index = escapeButtonIndex();
        break;
    default:
        View::keyPressEvent(event);
        return;
    }
    // Accepted even when no button applies, so Return and Escape never pass on to the views below.
    event->accept();
    if (index >= 0 && m_showing)
        dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool)
{
    if (!m_showing)
        return;
    // The clicked hook and the callback may each delete the alert, so the QPointer is checked
    // after each one. m_showing stays true until after the will-dismiss hook.
    QPointer<AlertView> self(this);
    if (AlertViewDelegate* d = delegate())
        d->alertViewClickedButtonAtIndex(this, index);
    if (!self)
        return;
    if (m_onClick)
        m_onClick(this, index);
    if (!self)
        return;
    if (AlertViewDelegate* d = delegate())
        d->alertViewWillDismiss(this, index);
    m_showing = false;
    // Taken off the list before the search below, so the alert hands the keyboard on rather than
    // to itself.
    shownAlerts().removeAll(this);
    if (Window* window = hostWindow())
        window->removeOverlay(this);
    // The keyboard goes back to the alert below, if one is still up.
    if (const auto alerts = visibleAlerts(); !alerts.isEmpty())
        alerts.last()->takeKeyboard();
    if (AlertViewDelegate* d = delegate())
        d->alertViewDidDismiss(this, index);
    // Deferred, since this runs inside a button handler, a key event or the back action of the
    // alert itself.
    deleteLater();
}

void AlertView::layoutSubviews()
{
    const QRectF all = bounds();
    const qreal inner = kBoxWidth - 2 * kMargin;
    // The title and the message, in the scrolled part's own coordinates.
    qreal text = kTextTop;
    // Title and message wrap at the inner width, 270 − 2×16 = 238.
    const QSizeF titleSize = m_title.isEmpty() ? QSizeF() : m_titleLabel->textSize(inner);
    m_titleLabel->setFrame(QRectF(kMargin, text, inner, titleSize.height()));
    m_titleLabel->setHidden(m_title.isEmpty());
    if (!m_title.isEmpty())
        text += titleSize.height() + kTitleGap;
    const QSizeF messageSize = m_message.isEmpty() ? QSizeF() : m_messageLabel->textSize(inner);
    m_messageLabel->setFrame(QRectF(kMargin, text, inner, messageSize.height()));
    m_messageLabel->setHidden(m_message.isEmpty());
    text += messageSize.height() + kTextBottom;
    m_textScroll->setContentSize(QSizeF(kBoxWidth, text));
    // In a 600-high window with two buttons (fixed height 44), there is room for 600 − 40 − 44 =
    // 516, so 800 points of text scroll within 516 while 100 points show whole. A 100-high window
    // would leave 16, which is raised to 44.
    const qreal textHeight = std::min(text, std::max(kLeastTextHeight, all.height() - 2 * kWindowMargin - fixedHeight()));
    m_textScroll->setFrame(QRectF(0, 0, kBoxWidth, textHeight));
    qreal y = textHeight;
    if (m_textField && m_style == Style::PlainTextInput) {
        // The field moves 20 − 12 = 8 up into the text's bottom margin. After it, y grows by 28 +
        // 12 + 8, so the field adds 40 in all, the same figure fixedHeight() counts.
        y -= 20 - kFieldGap;
        m_textField->setFrame(QRectF(kMargin, y, inner, kFieldHeight));
        y += kFieldHeight + kFieldGap + 8;
    }
    const int count = int(m_buttons.size());
    // Two buttons split the width into halves of 135, the cancel button, if any, on the left.
    if (count == 2) {
        m_buttons[0]->setFrame(QRectF(0, y, kBoxWidth / 2, kButtonHeight));
        m_buttons[1]->setFrame(QRectF(kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight));
        y += kButtonHeight;
    } else {
        // Stacked, the cancel button last as the platform shows it.
        for (int i = m_hasCancel ? 1 : 0; i < count; ++i) {
            m_buttons[i]->setFrame(QRectF(0, y, kBoxWidth, kButtonHeight));
            y += kButtonHeight;
        }
        if (m_hasCancel && count > 0) {
            m_buttons[0]->setFrame(QRectF(0, y, kBoxWidth, kButtonHeight));
            y += kButtonHeight;
        }
    }
    // The box is centred in the window on its whole height y.
    m_box->setFrame(QRectF(all.center().x() - kBoxWidth / 2, all.center().y() - y / 2, kBoxWidth, y));
    // Hairlines above each button, and between two buttons side by side.
    qDeleteAll(m_lines);
    m_lines.clear();
    for (int i = 0; i < count; ++i) {
        const QRectF r = m_buttons[i]->frame();
        auto* line = new View(QRectF(r.left(), r.top(), r.width(), 0.5));
        // In a pair, the second button's line becomes a vertical one at its left edge, and the
        // full-width line added below covers the tops of both.
        if (count == 2 && i == 1)
            line->setFrame(QRectF(r.left(), r.top(), 0.5, r.height()));
        line->setBackgroundColor(QColor(0, 0, 0, 50));
        line->setUserInteractionEnabled(false);
        m_box->addSubview(line);
        m_lines.append(line);
    }
    if (count == 2) {
        auto* line = new View(QRectF(0, m_buttons[0]->frame().top(), kBoxWidth, 0.5));
        line->setBackgroundColor(QColor(0, 0, 0, 50));
        m_box->addSubview(line);
        m_lines.append(line);
    }
}

qreal AlertView::fixedHeight() const
{
    // The height outside the scrolled text, which layoutSubviews() uses to cap the text's height.
    // It must add up to what that layout gives the field and the buttons.
    qreal height = 0;
    if (m_textField && m_style == Style::PlainTextInput)
        height += kFieldHeight + 2 * kFieldGap + 8 - kTextBottom;
    const qsizetype count = m_buttons.size();
    // Two buttons share one row, so they count as one height. Otherwise each button is a row of
    // its own.
    return height + (count == 2 ? kButtonHeight : kButtonHeight * qreal(count));
}

void AlertView::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
}
