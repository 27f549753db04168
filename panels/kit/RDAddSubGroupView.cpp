/*
 * Builds a group with a rocker on each side and two small round keys stacked in the middle.
 * buildNib sizes the content from the screen width and gives each view its size and centring rules
 * before adding it. It fills the owner's outlets when the owner is this group.
 */
#include "panels/kit/RDAddSubGroupView.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDRoundButton72.h"
#include "platform/ui/NibRegistry.h"

namespace {

const QString kNibName = QStringLiteral("RDAddSubGroupView");
constexpr qreal kContentWidth = ScreenMetrics::kPanelDesignWidth;
constexpr qreal kContentHeight = 170;

} // namespace

RDAddSubGroupView::RDAddSubGroupView(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::Autoresizing);
}

void RDAddSubGroupView::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDAddSubGroupView::buildNib));
}

QList<QObject*> RDAddSubGroupView::buildNib(QObject* owner)
{
    const qreal w = keyScreenWidth();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));
    // Design points, multiplied by k below: each rocker sits 40 scaled points in from its side.
    constexpr qreal kRockerInset = 40;
    constexpr qreal kMiddleGap = 10;
    // Each view gets its rules before it joins the content, which then lays out once per view.
    auto* leftRocker = kit::named<RDAddSubButton>(QStringLiteral("leftAddSubButton"));
    auto* rightRocker = kit::named<RDAddSubButton>(QStringLiteral("rightAddSubButton"));
    for (RDAddSubButton* rocker : {leftRocker, rightRocker}) {
        kit::size(rocker, RDAddSubButton::rockerWidth(w), RDAddSubButton::rockerHeight(w));
        kit::centreY(rocker, content);
    }
    kit::pinLeft(leftRocker, content, kRockerInset * k);
    kit::pinRight(rightRocker, content, kRockerInset * k);
    content->addSubview(leftRocker);
    content->addSubview(rightRocker);
    auto* middleTop = kit::named<RDRoundButton72>(QStringLiteral("middleTopButton"));
    auto* middleBottom = kit::named<RDRoundButton72>(QStringLiteral("middleBottomButton"));
    // Each middle key moves half its own height plus the scaled gap away from the centre line,
    // leaving twice kMiddleGap × k between them. For a 40-point key at k = 1, the shift is 20 + 10
    // = 30, so the centres are 60 apart and the facing edges 20. The height is read before any
    // rule is set.
    const qreal shift = middleTop->frame().height() / 2 + kMiddleGap * k;
    kit::centreX(middleTop, content);
    kit::centreY(middleTop, content, -shift);
    kit::centreX(middleBottom, content);
    kit::centreY(middleBottom, content, shift);
    content->addSubview(middleTop);
    content->addSubview(middleBottom);

    if (auto* group = qobject_cast<RDAddSubGroupView*>(owner)) {
        group->m_leftAddSubButton = leftRocker;
        group->m_rightAddSubButton = rightRocker;
        group->m_middleTopButton = middleTop;
        group->m_middleBottomButton = middleBottom;
    }
    return {content};
}
