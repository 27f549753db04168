/*
 * Builds the volume group in a row 170 design units tall. A rocker is centred in the row, and two
 * small round keys are pinned 60 units in from each side and centred vertically. The rocker's size
 * comes from its own rockerWidth and rockerHeight at the screen width; the insets scale by k. When
 * the owner is an RDVolGroupView, the three keys become its outlets.
 */
#include "panels/kit/RDVolGroupView.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDRoundButton72.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

namespace {

const QString kNibName = QStringLiteral("RDVolGroupView");
constexpr qreal kContentWidth = ScreenMetrics::kPanelDesignWidth;
constexpr qreal kContentHeight = 170;

} // namespace

RDVolGroupView::RDVolGroupView(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::Autoresizing);
}

void RDVolGroupView::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDVolGroupView::buildNib));
}

QList<QObject*> RDVolGroupView::buildNib(QObject* owner)
{
    const qreal w = keyScreenWidth();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));
    constexpr qreal kSideInset = 60;
    auto* rocker = kit::addNamed<RDAddSubButton>(content, QStringLiteral("volAddSubButton"));
    // The rocker is given the raw screen width w rather than k, because its own functions do the
    // scaling.
    kit::size(rocker, RDAddSubButton::rockerWidth(w), RDAddSubButton::rockerHeight(w));
    kit::centreX(rocker);
    kit::centreY(rocker);
    auto* left = kit::addNamed<RDRoundButton72>(content, QStringLiteral("leftButton"));
    auto* right = kit::addNamed<RDRoundButton72>(content, QStringLiteral("rightButton"));
    // The insets scale with k, so at k = 1 each side key sits 60 units from its edge.
    kit::pinLeft(left, kSideInset * k);
    kit::pinRight(right, kSideInset * k);
    kit::centreY(left);
    kit::centreY(right);

    // Any other owner gets the content without outlets.
    if (auto* group = qobject_cast<RDVolGroupView*>(owner)) {
        group->m_volAddSubButton = rocker;
        group->m_leftButton = left;
        group->m_rightButton = right;
    }
    return {content};
}
