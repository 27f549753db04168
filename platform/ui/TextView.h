#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPlainTextEdit;
class TextView;

// Hears a text view change.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    // Asked before a change is kept: `removed` characters from `start` of the text as it was give
    // way to `replacement`; text() still answers the text as it was. A refused change is taken
    // back at once and not reported as a change.
    virtual bool textViewShouldChangeText(TextView* /*textView*/, qsizetype /*start*/, qsizetype /*removed*/, const QString& /*replacement*/)
    {
        return true;
    }
    virtual void textViewDidChange(TextView* /*textView*/) {}
    virtual void textViewDidBeginEditing(TextView* /*textView*/) {}
    virtual void textViewDidEndEditing(TextView* /*textView*/) {}
};

// Several lines of text, editable or not, scrolling by itself.
class TextView : public View {
    Q_OBJECT

public:
    explicit TextView(const QRectF& frame = QRectF());

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    void setFont(const QFont& font);
    void setTextColor(const QColor& color);
    [[nodiscard]] bool isEditable() const;
    void setEditable(bool editable);
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    // Types text at the cursor as the keyboard would.
    void insertText(const QString& text);
    [[nodiscard]] QPlainTextEdit* editor() const { return m_editor; }

    void layoutSubviews() override;

protected:
    void pixelScaleChanged() override;

private:
    void editorTextChanged();

    QPlainTextEdit* m_editor = nullptr;
    QFont m_font;
    QString m_accepted; // the text as last kept
    TextViewDelegate* m_delegate = nullptr;
};
