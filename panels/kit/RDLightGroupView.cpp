/*
 * Builds the light group: a brightness rocker centred in a content view 170 design units high,
 * with a square key on each side. buildNib sizes and places each child. When the owner is an
 * RDLightGroupView, it also stores the three keys in that object's outlets.
 */
#include "panels/kit/RDLightGroupView.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDSquareButton176.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

namespace {

const QString kNibName = QStringLiteral("RDLightGroupView");
constexpr qreal kContentWidth = ScreenMetrics::kPanelDesignWidth;
constexpr qreal kContentHeight = 170;

} // namespace

RDLightGroupView::RDLightGroupView(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::Autoresizing);
}

void RDLightGroupView::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDLightGroupView::buildNib));
}

QList<QObject*> RDLightGroupView::buildNib(QObject* owner)
{
    const qreal w = keyScreenWidth();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));
    constexpr qreal kSideInset = 30;
    // addNamed places the view inside content at once, so the placement calls below name no
    // container.
    auto* rocker = kit::addNamed<RDAddSubButton>(content, QStringLiteral("lightAddSubButton"));
    // The rocker's size comes from its own formulas on the raw screen width w, not from k.
    kit::size(rocker, RDAddSubButton::rockerWidth(w), RDAddSubButton::rockerHeight(w));
    kit::centreX(rocker);
    kit::centreY(rocker);
    auto* left = kit::addNamed<RDSquareButton176>(content, QStringLiteral("leftButton"));
    auto* right = kit::addNamed<RDSquareButton176>(content, QStringLiteral("rightButton"));
    // Both square keys sit 30 times k from their edge and are centred vertically, level with the
    // rocker.
    kit::pinLeft(left, kSideInset * k);
    kit::pinRight(right, kSideInset * k);
    kit::centreY(left);
    kit::centreY(right);

    // Any other owner still gets the built views, but no outlets are set.
    if (auto* group = qobject_cast<RDLightGroupView*>(owner)) {
        group->m_lightAddSubButton = rocker;
        group->m_leftButton = left;
        group->m_rightButton = right;
    }
    return {content};
}
