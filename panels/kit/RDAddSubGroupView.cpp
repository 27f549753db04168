#include "panels/kit/RDAddSubGroupView.h"

#include "app/kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDRoundButton72.h"
#include "platform/ui/Layout.h"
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
    auto* content = new View(QRectF(0, 0, kContentWidth * k, kContentHeight * k));
    content->setName(QStringLiteral("view"));
    constexpr qreal kRockerInset = 40;
    constexpr qreal kMiddleGap = 10;
    auto* leftRocker = kit::addNamed<RDAddSubButton>(content, QStringLiteral("leftAddSubButton"));
    auto* rightRocker = kit::addNamed<RDAddSubButton>(content, QStringLiteral("rightAddSubButton"));
    for (RDAddSubButton* rocker : {leftRocker, rightRocker}) {
        kit::size(rocker, RDAddSubButton::rockerWidth(w), RDAddSubButton::rockerHeight(w));
        kit::centreY(rocker);
    }
    kit::pinLeft(leftRocker, kRockerInset * k);
    kit::pinRight(rightRocker, kRockerInset * k);
    auto* middleTop = kit::addNamed<RDRoundButton72>(content, QStringLiteral("middleTopButton"));
    auto* middleBottom = kit::addNamed<RDRoundButton72>(content, QStringLiteral("middleBottomButton"));
    const qreal shift = middleTop->frame().height() / 2 + kMiddleGap * k;
    kit::centreX(middleTop);
    kit::centreY(middleTop, -shift);
    kit::centreX(middleBottom);
    kit::centreY(middleBottom, shift);

    if (auto* group = qobject_cast<RDAddSubGroupView*>(owner)) {
        group->m_leftAddSubButton = leftRocker;
        group->m_rightAddSubButton = rightRocker;
        group->m_middleTopButton = middleTop;
        group->m_middleBottomButton = middleBottom;
    }
    return {content};
}
