/*
 * Stacks two rows in content 170 design units high, scaled by k. The top row is a nested
 * RDPlayControlBasicView stretched to full width. The bottom row holds four round keys. buildNib
 * places both rows and, when the owner is an RDPlayControlGroupView, stores the nested view and
 * the four keys in that object's outlets.
 */
#include "panels/kit/RDPlayControlGroupView.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDPlayControlBasicView.h"
#include "panels/kit/RDRoundButton104.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

namespace {

const QString kNibName = QStringLiteral("RDPlayControlGroupView");
constexpr qreal kContentWidth = ScreenMetrics::kPanelDesignWidth;
constexpr qreal kContentHeight = 170;

} // namespace

RDPlayControlGroupView::RDPlayControlGroupView(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::EdgeConstraints);
}

void RDPlayControlGroupView::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDPlayControlGroupView::buildNib));
}

QList<QObject*> RDPlayControlGroupView::buildNib(QObject* owner)
{
    const qreal w = keyScreenWidth();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));
    // Matches the 80-unit content height that RDPlayControlBasicView builds for itself.
    constexpr qreal kBasicHeight = 80;
    // The second row starts 96 down, which leaves 16 below the 80-high basic row and 74 of the 170
    // for the keys.
    constexpr qreal kSecondRowTop = 96;
    auto* basic = kit::addNamed<RDPlayControlBasicView>(content, QStringLiteral("rdPlayControlBasicView"));
    // Left and right are pinned with multiplier 1 and offset 0, so the basic row spans the whole
    // content width.
    Layout::constrain(basic, LayoutAttribute::Left, content, LayoutAttribute::Left, 1, 0);
    Layout::constrain(basic, LayoutAttribute::Right, content, LayoutAttribute::Right, 1, 0);
    Layout::top(basic, 0);
    Layout::height(basic, kBasicHeight * k);
    auto* previous = kit::addNamed<RDRoundButton104>(content, QStringLiteral("previousButton"));
    auto* backward = kit::addNamed<RDRoundButton104>(content, QStringLiteral("backwardButton"));
    auto* forward = kit::addNamed<RDRoundButton104>(content, QStringLiteral("forwardButton"));
    auto* next = kit::addNamed<RDRoundButton104>(content, QStringLiteral("nextButton"));
    for (RDRoundButton104* key : {previous, backward, forward, next})
        Layout::top(key, kSecondRowTop * k);
    // No insets are passed here, unlike the basic row's 30k at each end.
    Layout::spreadRow(content, {previous, backward, forward, next});

    // Any other owner still gets the built views, but no outlets are set.
    if (auto* group = qobject_cast<RDPlayControlGroupView*>(owner)) {
        group->m_rdPlayControlBasicView = basic;
        group->m_previousButton = previous;
        group->m_backwardButton = backward;
        group->m_forwardButton = forward;
        group->m_nextButton = next;
    }
    return {content};
}
