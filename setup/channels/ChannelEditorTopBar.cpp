/*
 * Builds the channel editor's bar: a back key on the left, a three-segment page switch in the
 * middle and an edit key on the right, each passing its tap to the Actions callbacks it was given.
 * The controls sit below the status bar, within the navigation bar's height. The done key is made
 * on its first request and placed on the edit key's frame, and showEditKey switches which of the
 * two is visible; both report through editTapped.
 */
#include "setup/channels/ChannelEditorTopBar.h"

#include "kit/ScreenMetrics.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

#include <cmath>

namespace {

// The bar is a translucent white over whatever lies behind it.
const QColor kBarFill(255, 255, 255, 26);
// The chosen segment shows white text on this fill, the others this colour on the bar.
const QColor kSegmentTint(31, 175, 239);
constexpr qreal kKeyFontSize = 16;
constexpr auto kBackArrowImage = "btn_back_arrow";
constexpr auto kDrawerMenuImage = "icon_back_white";

} // namespace

ChannelEditorTopBar::ChannelEditorTopBar(Actions actions)
    : m_actions(std::move(actions))
{
    setName(QStringLiteral("topBarView"));
    setBackgroundColor(kBarFill);

    m_backItem = new Button();
    m_backItem->setName(QStringLiteral("backItem"));
    m_backItem->setImage(ImageView::imageNamed(QString::fromLatin1(kDrawerMenuImage)));
    // The callbacks capture this and read m_actions, which the bar owns, so they last exactly as
    // long as the bar.
    m_backItem->addTarget(ControlEvent::TouchUpInside, [this](Control*) { m_actions.back(); });
    addSubview(m_backItem);

    // The page switch starts on its first segment; pageChosen carries no index, so the receiver
    // reads the control's selection.
    m_segmentControl = new SegmentedControl({localizedString("我的频道"), localizedString("全部频道"), localizedString("搜索")});
    m_segmentControl->setName(QStringLiteral("segmentControl"));
    m_segmentControl->setTintColor(kSegmentTint);
    m_segmentControl->setSelectedSegmentIndex(0);
    m_segmentControl->addTarget(ControlEvent::ValueChanged, [this](Control*) { m_actions.pageChosen(); });
    addSubview(m_segmentControl);

    m_editItem = new Button();
    m_editItem->setName(QStringLiteral("editItem"));
    m_editItem->setTitle(localizedString("编辑"));
    m_editItem->setTitleColor(Qt::white);
    m_editItem->titleLabel()->setFont(systemFont(kKeyFontSize));
    m_editItem->addTarget(ControlEvent::TouchUpInside, [this](Control*) { m_actions.editTapped(); });
    addSubview(m_editItem);
}

void ChannelEditorTopBar::setBackKey(BackKey key)
{
    // Arrow picks the back arrow; any other key picks the drawer menu image, which is also the
    // starting one.
    m_backItem->setImage(ImageView::imageNamed(QString::fromLatin1(key == BackKey::Arrow ? kBackArrowImage : kDrawerMenuImage)));
}

void ChannelEditorTopBar::showEditKey(EditKey key)
{
    // The done key is made only once; it copies the edit key's frame at once instead of waiting
    // for the next layout.
    if (key == EditKey::Done && !m_doneItem) {
        m_doneItem = new Button();
        m_doneItem->setName(QStringLiteral("doneItem"));
        m_doneItem->setTitle(localizedString("完成"));
        m_doneItem->setTitleColor(Qt::white);
        m_doneItem->titleLabel()->setFont(boldSystemFont(kKeyFontSize));
        m_doneItem->addTarget(ControlEvent::TouchUpInside, [this](Control*) { m_actions.editTapped(); });
        addSubview(m_doneItem);
        m_doneItem->setFrame(m_editItem->frame());
    }
    // Any key other than Edit hides the edit key; the done key shows only for Done.
    m_editItem->setHidden(key != EditKey::Edit);
    if (m_doneItem)
        m_doneItem->setHidden(key != EditKey::Done);
}

void ChannelEditorTopBar::layoutSubviews()
{
    const qreal width = bounds().width();
    const qreal top = ScreenMetrics::kStatusBarHeight;
    const qreal height = ScreenMetrics::kNavigationBarHeight;
    m_backItem->setFrame(QRectF(0, top, height, height));
    // The page switch is centred, with a rounded share of the bar's width and a fixed height
    // centred in the navigation bar.
    const qreal segmentWidth = std::round(width * kSegmentWidthRatio);
    m_segmentControl->setFrame(QRectF((width - segmentWidth) / 2, top + (height - kSegmentHeight) / 2, segmentWidth, kSegmentHeight));
    m_editItem->setFrame(QRectF(width - kItemWidth, top, kItemWidth, height));
    // Each layout puts the done key back on the edit key's new frame.
    if (m_doneItem)
        m_doneItem->setFrame(m_editItem->frame());
}
