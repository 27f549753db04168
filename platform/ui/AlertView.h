#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class AlertView;
class Button;
class Label;
class ScrollView;
class TextField;

// Hears which button of an alert was tapped (0 the cancel button when there is one).
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView* alert, int index) = 0;
    virtual void alertViewWillDismiss(AlertView* /*alert*/, int /*index*/) {}
    virtual void alertViewDidDismiss(AlertView* /*alert*/, int /*index*/) {}
};

// An alert over the whole window: a title, a message and buttons. It does not block the event
// loop: it shows, and a tap on a button tells the delegate and the alert's own handler, then
// the alert goes. Buttons are numbered from the cancel button (0) on. The plain text input style
// adds one text field under the message, which the delegate reads when a button is tapped.
//
// A title and message taller than the window leaves room for scroll within the box, so the
// buttons always show; a message is shown up to its first few thousand characters.
//
// On a desktop the newest alert takes the keyboard (its text field when it has one): Enter
// presses the preferred button, the last one; Escape the cancel button, or the only button of
// an alert without one.
class AlertView : public View {
    Q_OBJECT

public:
    enum class Style { Default, PlainTextInput };

    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] int numberOfButtons() const { return int(m_buttonTitles.size()); }
    [[nodiscard]] QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }
    [[nodiscard]] int cancelButtonIndex() const { return m_hasCancel ? 0 : -1; }
    void setAlertViewStyle(Style style);
    // The text field of the input style (index 0); null for other styles or indexes.
    [[nodiscard]] TextField* textFieldAtIndex(int index) const;
    [[nodiscard]] AlertViewDelegate* delegate() const;
    void setDelegate(AlertViewDelegate* delegate);
    // Runs after the delegate with the tapped index.
    void setOnClick(std::function<void(AlertView*, int)> onClick) { m_onClick = std::move(onClick); }

    // Shows the alert in the key window, above everything shown before. Without a window the
    // alert is not shown and goes (later, like a dismissed one).
    void show();
    [[nodiscard]] bool isShowing() const { return m_showing; }
    // What a tap on button `index` does.
    void dismissWithClickedButtonIndex(int index, bool animated = true);
    [[nodiscard]] Button* buttonAtIndex(int index) const { return m_buttons.value(index); }

    // The alerts on screen, oldest first.
    [[nodiscard]] static QList<AlertView*> visibleAlerts();
    // The buttons Enter and Escape press (-1: none).
    [[nodiscard]] int preferredButtonIndex() const;
    [[nodiscard]] int escapeButtonIndex() const;

    void layoutSubviews() override;

protected:
    void touchesBegan(const QPointF&) override {}
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takeKeyboard();
    // The height of the box below its text: the text field and the buttons.
    [[nodiscard]] qreal fixedHeight() const;

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    AlertViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    std::function<void(AlertView*, int)> m_onClick;
    View* m_box = nullptr;
    ScrollView* m_textScroll = nullptr;
    Label* m_titleLabel = nullptr;
    Label* m_messageLabel = nullptr;
    TextField* m_textField = nullptr;
    Style m_style = Style::Default;
    QList<Button*> m_buttons;
    QList<View*> m_lines;
    bool m_hasCancel = false;
    bool m_showing = false;
};
