/*
 * Builds the detail bar's buttons from its titles, sizing them against the screen's width relative
 * to the wide design width, and routes taps to the click block. setTitles only stores the titles;
 * addCustomElements must run afterwards to replace the buttons. A tap goes through buttonClicked,
 * which marks the button and reports its title, while selectButtomBtnWithKey does the same from
 * code by title. Buttons are held through QPointer, so items() yields only the ones still alive.
 */
#include "guide/detail/ButtomToolView.h"

#include "helpers/AppConfigure.h"
#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

constexpr qreal kButtonDesignWidth = 93;
constexpr qreal kButtonDesignHeight = 43;
constexpr qreal kFontDesignSize = 16;
// The buttons are centred in the bar's upper 46.6 points, above its hairline bottom edge.
constexpr qreal kButtonBand = 46.6;
constexpr int kBlueEdition = 1;
const QColor kNormalTitle(56, 56, 56);
// Dark enough for the small titles on the white bar (at least 4.5 : 1).
const QColor kMarkedRed(200, 32, 32);
const QColor kMarkedBlue(51, 120, 199);
const QColor kTopLine(220, 220, 220);

} // namespace

ButtomToolView::ButtomToolView(const QRectF& frame, ClickBlock buttonClick)
    : View(frame)
    , m_btnClickBlock(std::move(buttonClick))
{
    setName(QStringLiteral("buttomToolView"));
    setBackgroundColor(Qt::white);
}

QRectF ButtomToolView::buttonFrame(qreal screenWidth, int count, int index)
{
    // Five buttons of the design width are wider than the screen: then they share it evenly,
    // side by side, rather than lie over one another.
    const qreal w = std::min(screenWidth * kButtonDesignWidth / ScreenMetrics::kWideDesignWidth, screenWidth / std::max(count, 1));
    // The height keeps the design's 43 : 93 proportion to whatever width was chosen.
    const qreal h = w * kButtonDesignHeight / kButtonDesignWidth;
    const qreal gap = (screenWidth - count * w) / (count + 1);
    // With 3 buttons 90 wide on a 390-point screen, gap = (390 − 270) / 4 = 30, so button 1 starts
    // at x = 90 + 2 × 30 = 150.
    return QRectF(index * w + (index + 1) * gap, (kButtonBand - h) / 2, w, h);
}

qreal ButtomToolView::fontSize(qreal screenWidth)
{
    // The font grows linearly with the screen, reaching 16 points at the design width.
    return screenWidth * kFontDesignSize / ScreenMetrics::kWideDesignWidth;
}

QList<Button*> ButtomToolView::items() const
{
    QList<Button*> buttons;
    // Buttons deleted since the last rebuild are skipped, so callers never receive a null pointer.
    for (const QPointer<Button>& button : m_items) {
        if (button)
            buttons << button;
    }
    return buttons;
}

void ButtomToolView::addCustomElements()
{
    // Old buttons are taken off the bar at once, but their deletion waits for the event loop.
    for (const QPointer<Button>& old : std::as_const(m_items)) {
        if (old) {
            old->removeFromSuperview();
            old->deleteLater();
        }
    }
    m_items.clear();
    setBackgroundColor(Qt::white);
    for (int i = 0; i < m_titles.size(); ++i) {
        Button* button = createTabBarButton(m_titles.at(i));
        // Tags count up from the base in title order, so the third button gets 2002.
        button->setTag(kButtonTagBase + i);
        // Frames come from the screen's width, not the bar's own bounds.
        button->setFrame(buttonFrame(AppInfo::instance().screenSize().width(), int(m_titles.size()), i));
        addSubview(button);
        m_items << button;
    }
    // The top line is created once and reused by later rebuilds; only its frame is refreshed.
    if (!m_topLine) {
        m_topLine = new View();
        m_topLine->setName(QStringLiteral("topLine"));
        m_topLine->setBackgroundColor(kTopLine);
        addSubview(m_topLine);
    }
    // Its height is one physical pixel, for example a third of a point at scale 3.
    m_topLine->setFrame(QRectF(0, 0, bounds().width(), 1.0 / AppInfo::instance().screenScale()));
}

Button* ButtomToolView::createTabBarButton(const QString& title)
{
    const qreal screenWidth = AppInfo::instance().screenSize().width();
    auto* button = new Button(QRectF(), Button::Type::Custom);
    button->setName(QStringLiteral("bar_") + title);
    button->setTitle(title);
    button->titleLabel()->setFont(systemFont(fontSize(screenWidth)));
    button->setBackgroundColor(Qt::transparent);
    // Edition 1 marks in blue; every other edition marks in red.
    const QColor marked = AppConfigure::platformVersion() == kBlueEdition ? kMarkedBlue : kMarkedRed;
    button->setTitleColor(kNormalTitle, ControlState::Normal);
    button->setTitleColor(marked, ControlState::Highlighted);
    button->setTitleColor(marked, ControlState::Selected);
    // A tap arriving after the bar is gone does nothing instead of calling into a destroyed
    // object.
    QPointer<ButtomToolView> self(this);
    button->addTarget(ControlEvent::TouchUpInside, [self](Control* sender) {
        if (self)
            self->buttonClicked(qobject_cast<Button*>(sender));
    });
    return button;
}

void ButtomToolView::buttonClicked(Button* button)
{
    if (!button)
        return;
    // The normal-state title is the key both for marking and for the click block.
    const QString title = button->titleForState(unsigned(ControlState::Normal));
    // The schedule opens over the page and leaves it as it was, so its button never takes the
    // mark, wherever it sits in the bar.
    if (title != QString::fromUtf8(kScheduleTitle)) {
        for (Button* item : items())
            item->setSelected(item == button);
    }
    if (m_btnClickBlock)
        m_btnClickBlock(title);
}

// Unlike a tap, this marks a matching schedule button too; a key that matches no title clears
// every mark and is still reported.
void ButtomToolView::selectButtomBtnWithKey(const QString& key)
{
    for (Button* item : items())
        item->setSelected(item->titleForState(unsigned(ControlState::Normal)) == key);
    if (m_btnClickBlock)
        m_btnClickBlock(key);
}
