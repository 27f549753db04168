/*
 * Builds the sheet's panel once in the constructor, with an optional title label and one button
 * per title, over a dimmed full-window background. showInView() adds the sheet as an overlay on
 * the key window and slides the panel up from below. layoutSubviews() stacks the rows with
 * one-pixel gaps and sets the cancel button apart at the bottom. A button, the back action and a
 * tap outside all go through dismissWithClickedButtonIndex(), which tells the delegate and the
 * callback, then removes the sheet and deletes it.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Application.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/Window.h"

#include <QColor>
#include <QPointer>

#include <algorithm>

namespace {

constexpr qreal kRowHeight = 57;
constexpr qreal kTitleHeight = 44;
constexpr qreal kGap = 8;
constexpr qreal kSide = 8;
// One whole pixel between rows: a half-point line falls between pixels on a desktop screen and
// every other one vanished.
constexpr qreal kSeparator = 1;
const QColor kSeparatorColor(205, 205, 210);
const QColor kRowColor(248, 248, 248);

} // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                         const QString& destructiveButtonTitle, const QStringList& otherButtonTitles)
    : m_title(title)
    , m_delegate(delegate)
{
    setName(QStringLiteral("actionSheet"));
    setBackgroundColor(QColor(0, 0, 0, 102));
    // The test is isNull, not isEmpty, so an empty but non-null title still makes a button. With
    // destructive "Delete", others ["Copy"] and cancel "Cancel", the indexes are Delete 0, Copy 1,
    // Cancel 2.
    if (!destructiveButtonTitle.isNull()) {
        m_destructiveIndex = int(m_titles.size());
        m_titles << destructiveButtonTitle;
    }
    m_titles << otherButtonTitles;
    if (!cancelButtonTitle.isNull()) {
        m_cancelIndex = int(m_titles.size());
        m_titles << cancelButtonTitle;
    }
    m_panel = new View();
    addSubview(m_panel);
    // Shows through the gaps between the rows as their separators (not whatever the dimmed
    // screen has there).
    m_separators = new View();
    m_separators->setName(QStringLiteral("actionSheetSeparators"));
    m_separators->setBackgroundColor(kSeparatorColor);
    m_panel->addSubview(m_separators);
    if (!title.isEmpty()) {
        auto* label = new Label();
        label->setText(title);
        label->setFont(systemFont(13));
        label->setTextColor(QColor(143, 143, 143));
        label->setTextAlignment(Qt::AlignHCenter);
        label->setBackgroundColor(kRowColor);
        label->setName(QStringLiteral("actionSheetTitle"));
        m_panel->addSubview(label);
    }
    for (int i = 0; i < m_titles.size(); ++i) {
        auto* button = new Button();
        button->setTitle(m_titles.at(i));
        button->setTitleColor(i == m_destructiveIndex ? SystemColors::destructive() : SystemColors::tint());
        button->titleLabel()->setFont(i == m_cancelIndex ? boldSystemFont(20) : systemFont(20));
        button->setBackgroundColor(kRowColor);
        // Guarded by a QPointer, so a tap delivered after the sheet is destroyed does nothing.
        QPointer<ActionSheet> self(this);
        button->addTarget(ControlEvent::TouchUpInside, [self, i](Control*) {
            if (self)
                self->dismissWithClickedButtonIndex(i);
        });
        m_panel->addSubview(button);
        m_buttons.append(button);
    }
    // Going back is its cancel button; a sheet without one has to be answered.
    if (m_cancelIndex >= 0) {
        QPointer<ActionSheet> self(this);
        BackNavigation::setBackAction(this, [self] {
            if (self)
                self->dismissWithClickedButtonIndex(self->m_cancelIndex);
        });
    }
}

void ActionSheet::showInView(View*)
{
    Window* window = Application::shared().keyWindow();
    // A second call while showing does nothing, and without a key window the sheet is not shown.
    if (!window || m_showing)
        return;
    m_showing = true;
    setFrame(window->bounds());
    window->addOverlay(this);
    // Laid out first so the panel's final frame is known. The panel then starts lower by its own
    // height plus the gap, just below the window's bottom, and animates back up.
    layoutSubviews();
    const QRectF target = m_panel->frame();
    m_panel->setFrame(target.translated(0, target.height() + kGap));
    View::animate(kSlideDuration, [this, target] { m_panel->setFrame(target); });
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool)
{
    if (!m_showing)
        return;
    // Cleared before any callback, so a dismissal made from inside a callback returns at once.
    m_showing = false;
    // The delegate or the callback may delete the sheet, and the QPointer shows whether it is
    // still there before the next step.
    QPointer<ActionSheet> self(this);
    if (m_delegate)
        m_delegate->actionSheetClickedButtonAtIndex(this, index);
    if (self && m_onClick)
        m_onClick(this, index);
    if (!self)
        return;
    if (Window* window = hostWindow())
        window->removeOverlay(this);
    // Deferred, since this usually runs inside one of the sheet's own button handlers.
    deleteLater();
}

void ActionSheet::touchesEnded(const QPointF& point)
{
    // A tap outside the panel cancels (or does nothing without a cancel button).
    if (!m_panel->frame().contains(point) && m_cancelIndex >= 0)
        dismissWithClickedButtonIndex(m_cancelIndex);
}

void ActionSheet::layoutSubviews()
{
    // With a title, two other buttons and a cancel: the title fills 0–44, the buttons start at 45
    // and 103 (y 161), the separators are 160 high, and the cancel sits at 169 (y 226). The panel
    // is then 226 high and ends 8 above the bottom.
    const QRectF all = bounds();
    const qreal width = all.width() - 2 * kSide;
    qreal y = 0;
    const QList<View*> parts = m_panel->subviews();
    for (View* part : parts) {
        // The title label is found by its name among the panel's subviews, because no pointer to
        // it is kept.
        if (part->name() == QLatin1String("actionSheetTitle")) {
            part->setFrame(QRectF(0, y, width, kTitleHeight));
            y += kTitleHeight + kSeparator;
        }
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (i == m_cancelIndex)
            continue;
        m_buttons[i]->setFrame(QRectF(0, y, width, kRowHeight));
        y += kRowHeight + kSeparator;
    }
    // The strip spans from the top to the last row's bottom, so its colour shows only in the
    // one-pixel gaps. With no rows y is 0, and max keeps the height at 0 rather than -1.
    m_separators->setFrame(QRectF(0, 0, width, std::max<qreal>(0, y - kSeparator)));
    if (m_cancelIndex >= 0) {
        y += kGap;
        m_buttons[m_cancelIndex]->setFrame(QRectF(0, y, width, kRowHeight));
        // Only the cancel button, which stands alone, gets rounded corners.
        m_buttons[m_cancelIndex]->setCornerRadius(13);
        y += kRowHeight;
    }
    m_panel->setFrame(QRectF(kSide, all.height() - y - kGap, width, y));
}
