/*
 * Builds a single row of previous, play/pause and next keys in content 80 design units high,
 * scaled by k. Each key sizes itself when made. buildNib centres each key vertically and spreads
 * the row with a 30k inset at both ends. When the owner is an RDPlayControlBasicView, it stores
 * the keys in that object's outlets.
 */
#include "panels/kit/RDPlayControlBasicView.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDLongRoundButton120.h"
#include "panels/kit/RDRoundButton104.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

namespace {

const QString kNibName = QStringLiteral("RDPlayControlBasicView");
constexpr qreal kContentWidth = ScreenMetrics::kPanelDesignWidth;
// RDPlayControlGroupView gives this row the same 80-unit height.
constexpr qreal kContentHeight = 80;

} // namespace

RDPlayControlBasicView::RDPlayControlBasicView(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::Autoresizing);
}

void RDPlayControlBasicView::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDPlayControlBasicView::buildNib));
}

QList<QObject*> RDPlayControlBasicView::buildNib(QObject* owner)
{
    const qreal w = keyScreenWidth();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));
    constexpr qreal kRowInset = 30;
    auto* previous = kit::addNamed<RDRoundButton104>(content, QStringLiteral("previousButton"));
    auto* playPause = kit::addNamed<RDLongRoundButton120>(content, QStringLiteral("playPauseButton"));
    auto* next = kit::addNamed<RDRoundButton104>(content, QStringLiteral("nextButton"));
    // Only vertical centring is set per key; the horizontal placement is left to spreadRow.
    for (View* key : std::initializer_list<View*>{previous, playPause, next})
        kit::centreY(key);
    // The two insets are equal, 30 times k, so the row is symmetric.
    Layout::spreadRow(content, {previous, playPause, next}, kRowInset * k, kRowInset * k);

    // Any other owner still gets the built views, but no outlets are set.
    if (auto* group = qobject_cast<RDPlayControlBasicView*>(owner)) {
        group->m_previousButton = previous;
        group->m_playPauseButton = playPause;
        group->m_nextButton = next;
    }
    return {content};
}
