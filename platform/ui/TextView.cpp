#include "platform/ui/TextView.h"

#include <QPlainTextEdit>

#include "platform/ui/Font.h"

TextView::TextView(const QRectF& frame)
    : View(frame)
    , m_editor(new QPlainTextEdit(this))
{
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(systemFont(15));
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_editor->show();
    setBackgroundColor(Qt::white);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_delegate)
            m_delegate->textViewDidChange(this);
    });
    layoutSubviews();
}

QString TextView::text() const
{
    return m_editor->toPlainText();
}

void TextView::setText(const QString& text)
{
    const QSignalBlocker blocker(m_editor);
    m_editor->setPlainText(text);
}

void TextView::setFont(const QFont& font)
{
    m_editor->setFont(font);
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
        m_editor->setGeometry(QRect(QPoint(0, 0), bounds().size().toSize()));
}
