#pragma once

#include "platform/ui/Control.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLineEdit;
class TextField;

// Answers a text field asks while the user edits it.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField* /*field*/) { return true; }
    virtual void textFieldDidBeginEditing(TextField* /*field*/) {}
    virtual void textFieldDidEndEditing(TextField* /*field*/) {}
    // The return key; true lets the field handle it (it ends editing).
    virtual bool textFieldShouldReturn(TextField* /*field*/) { return true; }
};

// One line of editable text with a placeholder. Edits send EditingChanged actions; the return
// key asks the delegate and sends EditingDidEndOnExit.
class TextField : public Control {
    Q_OBJECT

public:
    enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress, Url };

    explicit TextField(const QRectF& frame = QRectF());

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    void setFont(const QFont& font);
    void setTextColor(const QColor& color);
    void setTextAlignment(Qt::Alignment alignment);
    [[nodiscard]] bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    void setKeyboardType(KeyboardType type);
    void setMaxLength(int length);
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] TextFieldDelegate* delegate() const { return m_delegate; }
    [[nodiscard]] bool isEditing() const;
    bool becomeFirstResponder();
    bool resignFirstResponder();
    // Types text at the cursor as the keyboard would (tests and scripted input).
    void insertText(const QString& text);
    [[nodiscard]] QLineEdit* editor() const { return m_editor; }

    void layoutSubviews() override;

protected:
    void pixelScaleChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_editor = nullptr;
    QFont m_font;
    TextFieldDelegate* m_delegate = nullptr;
    KeyboardType m_keyboard = KeyboardType::Default;
    bool m_secure = false;
};
