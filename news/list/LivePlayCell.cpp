/*
 * Builds one row of a two-column grid: two LivePlayItemView halves placed at positions computed
 * from the screen width, filled from a list of up to two news items. Both halves' tap gestures
 * call the one handler stored in m_onTap, which is read at tap time, so the page can replace it
 * whenever the cell is configured.
 */
#include "news/list/LivePlayCell.h"

#include "news/list/LivePlayItemView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr qreal kOuterMargins = 24;
constexpr qreal kRightOffset = 16;

} // namespace

qreal LivePlayCell::halfWidth(qreal screenWidth)
{
    // Example on a 320-wide screen: (320 - 24) / 2 = 148, so the left half spans 8..156.
    return (screenWidth - kOuterMargins) / 2;
}

qreal LivePlayCell::rightX(qreal screenWidth)
{
    // Same 320 screen: 148 + 16 = 164, so the right half spans 164..312, leaving 8 on each side
    // and 8 between the halves.
    return halfWidth(screenWidth) + kRightOffset;
}

LivePlayCell::LivePlayCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    const qreal screenWidth = AppInfo::instance().screenSize().width();
    const qreal width = halfWidth(screenWidth);
    m_leftView = new LivePlayItemView(QRectF(kLeftX, kItemTop, width, LivePlayItemView::kHeight));
    m_leftView->setName(QStringLiteral("leftView"));
    m_rightView = new LivePlayItemView(QRectF(rightX(screenWidth), kItemTop, width, LivePlayItemView::kHeight));
    m_rightView->setName(QStringLiteral("rightView"));
    for (LivePlayItemView* half : {m_leftView, m_rightView}) {
        // The lambda reads m_onTap when the tap happens, not when the target is added, so a
        // handler set later still takes effect. It also captures which half was tapped.
        half->tapGesture()->addTarget([this, half](GestureRecognizer*) {
            if (m_onTap)
                m_onTap(half);
        });
        contentView()->addSubview(half);
    }
}

void LivePlayCell::configureForNewsModels(const QList<NewsModel>& items)
{
    // Both halves are shown first because a reused cell may still have its right half hidden from
    // a one-item row.
    m_leftView->setHidden(false);
    m_rightView->setHidden(false);
    if (!items.isEmpty())
        m_leftView->configure(items.first());
    if (items.size() > 1)
        m_rightView->configure(items.at(1));
    else {
        m_rightView->setHidden(true);
        // Clearing the tag removes the previous item's news id; the page ignores ids below 1.
        m_rightView->setTag(0);
    }
}
