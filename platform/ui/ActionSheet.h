#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ActionSheet;
class Button;

// Hears which button of an action sheet was tapped.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index) = 0;
};

// A list of choices that slides up from the bottom of the window, over a dimmed screen. Buttons
// are numbered as the platform does: the destructive one first, then the others, the cancel
// button last. A tap on the dimmed part counts as cancel.
class ActionSheet : public View {
    Q_OBJECT

public:
    static constexpr double kSlideDuration = 0.25;

    ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] int numberOfButtons() const { return int(m_titles.size()); }
    [[nodiscard]] QString buttonTitleAtIndex(int index) const { return m_titles.value(index); }
    [[nodiscard]] int cancelButtonIndex() const { return m_cancelIndex; }
    [[nodiscard]] int destructiveButtonIndex() const { return m_destructiveIndex; }
    void setOnClick(std::function<void(ActionSheet*, int)> onClick) { m_onClick = std::move(onClick); }

    void showInView(View* view = nullptr);
    void dismissWithClickedButtonIndex(int index, bool animated = true);
    [[nodiscard]] bool isShowing() const { return m_showing; }
    [[nodiscard]] Button* buttonAtIndex(int index) const { return m_buttons.value(index); }

    void layoutSubviews() override;

protected:
    void touchesBegan(const QPointF&) override {} // the dimmed screen keeps the touch
    void touchesEnded(const QPointF& point) override;

private:
    QString m_title;
    QStringList m_titles;
    ActionSheetDelegate* m_delegate = nullptr;
    std::function<void(ActionSheet*, int)> m_onClick;
    View* m_panel = nullptr;
    View* m_separators = nullptr;
    QList<Button*> m_buttons;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    bool m_showing = false;
};
