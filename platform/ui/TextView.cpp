/*
 * Wraps a frameless QPlainTextEdit and keeps m_accepted, the last text that was allowed, beside
 * it. Each edit is reduced to one replacement and offered to the delegate. A refused edit puts the
 * accepted text back with signals blocked. A kept edit updates m_accepted and reports
 * textViewDidChange. setText sets both sides at once with signals blocked, so it is never offered
 * to the delegate.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Font.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

TextView::TextView(const QRectF& frame)
    : View(frame)
    , m_editor(new QPlainTextEdit(this))
{
    m_editor->setFrameShape(QFrame::NoFrame);
    setFont(systemFont(15));
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_editor->show();
    setBackgroundColor(Qt::white);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { editorTextChanged(); });
    layoutSubviews();
}

QString TextView::text() const
{
    // While a delegate is asked about a change, the text as it was before it.
    return m_accepted;
}

void TextView::setText(const QString& text)
{
    // Blocking signals keeps editorTextChanged from treating the new text as an edit by the user.
    const QSignalBlocker blocker(m_editor);
    m_editor->setPlainText(text);
    // Typing goes on after the text, as on the phone.
    m_editor->moveCursor(QTextCursor::End);
    m_accepted = text;
}

void TextView::editorTextChanged()
{
    const QString now = m_editor->toPlainText();
    // A change signal that leaves the plain text as accepted is ignored.
    if (now == m_accepted)
        return;
    if (m_delegate) {
        // The edit as one replacement: what lies between the common start and the common end.
        qsizetype start = 0;
        const qsizetype shorter = std::min(now.size(), m_accepted.size());
        while (start < shorter && now.at(start) == m_accepted.at(start))
            ++start;
        qsizetype tail = 0;
        // The common tail stops at shorter - start so it never overlaps the common start; e.g.
        // accepted "abc", now "abXc": start 2, tail 1, removed 0, replacement "X".
        while (tail < shorter - start && now.at(now.size() - 1 - tail) == m_accepted.at(m_accepted.size() - 1 - tail))
            ++tail;
        const qsizetype removed = m_accepted.size() - start - tail;
        const QString replacement = now.mid(start, now.size() - start - tail);
        if (!m_delegate->textViewShouldChangeText(this, start, removed, replacement)) {
            const QSignalBlocker blocker(m_editor);
            m_editor->setPlainText(m_accepted);
            QTextCursor cursor = m_editor->textCursor();
            // The cursor goes back to just after the range the edit would have replaced, clamped
            // to the text's length.
            cursor.setPosition(int(std::min<qsizetype>(start + removed, m_accepted.size())));
            m_editor->setTextCursor(cursor);
            return;
        }
    }
    // Updated before the delegate hears of the change, so text() already gives the new text.
    m_accepted = now;
    if (m_delegate)
        m_delegate->textViewDidChange(this);
}

void TextView::setFont(const QFont& font)
{
    m_font = font;
    m_editor->setFont(fontInPixels(font));
}

void TextView::pixelScaleChanged()
{
    // The editor is a plain widget: it gets the window's scale through its size and its font.
    m_editor->setFont(fontInPixels(m_font));
    layoutSubviews();
}

void TextView::setTextColor(const QColor& color)
{
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Text, color);
    m_editor->setPalette(palette);
}

bool TextView::isEditable() const
{
    return !m_editor->isReadOnly();
}

void TextView::setEditable(bool editable)
{
    m_editor->setReadOnly(!editable);
}

bool TextView::becomeFirstResponder()
{
    m_editor->setFocus(Qt::OtherFocusReason);
    // The delegate hears begin and end from these two calls; in this class a focus change by
    // clicking does not call them.
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
    return true;
}

bool TextView::resignFirstResponder()
{
    m_editor->clearFocus();
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
    return true;
}

void TextView::insertText(const QString& text)
{
    m_editor->insertPlainText(text);
}

void TextView::layoutSubviews()
{
    if (m_editor)
        m_editor->setGeometry(QRect(QPoint(0, 0), (bounds().size() * pixelsPerPoint()).toSize()));
}
