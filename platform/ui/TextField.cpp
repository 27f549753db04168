/*
 * Wraps a frameless, transparent QLineEdit that fills the control, and turns its signals and focus
 * changes into control events and delegate calls. Edits send EditingChanged. The return key first
 * asks the delegate and, when allowed, sends EditingDidEndOnExit. Focus in and out are seen
 * through an event filter on the editor and send EditingDidBegin or EditingDidEnd before the
 * delegate is told. The font is kept in points in m_font and handed to the editor through
 * fontInPixels, so a change of pixel scale can convert it again.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/Font.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

TextField::TextField(const QRectF& frame)
    : Control(frame)
    , m_editor(new QLineEdit(this))
{
    m_editor->setFrame(false);
    // Goes through setFont so m_font holds the point-size font that pixelScaleChanged converts
    // again later.
    setFont(systemFont(17));
    m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // This filter is what turns the editor's focus changes into editing events; see eventFilter.
    m_editor->installEventFilter(this);
    m_editor->show();
    connect(m_editor, &QLineEdit::textEdited, this, [this] { sendActionsForControlEvents(ControlEvent::EditingChanged); });
    connect(m_editor, &QLineEdit::returnPressed, this, [this] {
        // The delegate may destroy the field while answering; the guard keeps the action from
        // being sent on a destroyed object.
        QPointer<TextField> self(this);
        if (m_delegate && !m_delegate->textFieldShouldReturn(this))
            return;
        if (!self)
            return;
        sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    });
    layoutSubviews();
}

QString TextField::text() const
{
    return m_editor->text();
}

void TextField::setText(const QString& text)
{
    m_editor->setText(text);
}

QString TextField::placeholder() const
{
    return m_editor->placeholderText();
}

void TextField::setPlaceholder(const QString& placeholder)
{
    m_editor->setPlaceholderText(placeholder);
}

void TextField::setFont(const QFont& font)
{
    m_font = font;
    m_editor->setFont(fontInPixels(font));
}

void TextField::pixelScaleChanged()
{
    // The editor is a plain widget: it gets the window's scale through its size and its font.
    m_editor->setFont(fontInPixels(m_font));
    layoutSubviews();
}

void TextField::setTextColor(const QColor& color)
{
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Text, color);
    m_editor->setPalette(palette);
}

void TextField::setTextAlignment(Qt::Alignment alignment)
{
    // Vertical centring is always added, so callers pass only the horizontal part.
    m_editor->setAlignment(alignment | Qt::AlignVCenter);
}

void TextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    m_editor->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboard = type;
    // Digit pads take digits only; the desktop keyboard is otherwise free.
    if (type == KeyboardType::NumberPad)
        m_editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editor));
    else if (type == KeyboardType::PhonePad)
        m_editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+*#]*")), m_editor));
    else
        m_editor->setValidator(nullptr);
}

void TextField::setMaxLength(int length)
{
    m_editor->setMaxLength(length);
}

bool TextField::isEditing() const
{
    // Editing means the editor holds keyboard focus.
    return m_editor->hasFocus();
}

bool TextField::becomeFirstResponder()
{
    // A refusing delegate leaves focus where it is, so no EditingDidBegin is sent.
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(this))
        return false;
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TextField::resignFirstResponder()
{
    m_editor->clearFocus();
    return true;
}

void TextField::insertText(const QString& text)
{
    m_editor->insert(text); // reported as an edit, like typed keys
}

void TextField::layoutSubviews()
{
    // The editor is sized in pixels: bounds in points times pixelsPerPoint, e.g. 200x44 at 2.0
    // gives 400x88.
    if (m_editor)
        m_editor->setGeometry(QRect(QPoint(0, 0), (bounds().size() * pixelsPerPoint()).toSize()));
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor) {
        // Both becomeFirstResponder and a click on the editor arrive here as focus events, so both
        // produce the same editing events.
        if (event->type() == QEvent::FocusIn) {
            sendActionsForControlEvents(ControlEvent::EditingDidBegin);
            if (m_delegate)
                m_delegate->textFieldDidBeginEditing(this);
        } else if (event->type() == QEvent::FocusOut) {
            sendActionsForControlEvents(ControlEvent::EditingDidEnd);
            if (m_delegate)
                m_delegate->textFieldDidEndEditing(this);
        }
    }
    // The event always goes on to the base filter; nothing is swallowed here.
    return Control::eventFilter(watched, event);
}
