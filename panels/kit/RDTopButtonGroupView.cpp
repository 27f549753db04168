/*
 * Builds the top row: three square keys, 64 design units on a side. Each key is centred vertically
 * in a row as wide as the panel design, then handed to Layout::spreadRow with a 30-unit inset at
 * each end. All sizes are scaled by the screen factor. When the owner is an RDTopButtonGroupView,
 * the keys become its outlets; styling is left to the panel.
 */
#include "panels/kit/RDTopButtonGroupView.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

namespace {

const QString kNibName = QStringLiteral("RDTopButtonGroupView");
constexpr qreal kContentWidth = ScreenMetrics::kPanelDesignWidth;
// Height in design units. The width is the full panel design width, so the row spans the panel.
constexpr qreal kContentHeight = 84;

} // namespace

RDTopButtonGroupView::RDTopButtonGroupView(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::Autoresizing);
}

void RDTopButtonGroupView::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDTopButtonGroupView::buildNib));
}

QList<QObject*> RDTopButtonGroupView::buildNib(QObject* owner)
{
    const qreal w = keyScreenWidth();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));
    constexpr qreal kKeySide = 64;
    constexpr qreal kRowInset = 30;
    // kit::named makes each key without adding it to the content; the loop below adds them.
    auto* left = kit::named<Button>(QStringLiteral("leftButton"));
    auto* middle = kit::named<Button>(QStringLiteral("middleButton"));
    auto* right = kit::named<Button>(QStringLiteral("rightButton"));
    // Each key gets its rules before it joins the content, which then lays out once per key.
    for (Button* key : {left, middle, right}) {
        kit::size(key, kKeySide * k, kKeySide * k);
        // The content is passed explicitly because the key is not yet its subview at this point.
        kit::centreY(key, content);
        content->addSubview(key);
    }
    // The row is spread only after all three keys are subviews of the content.
    Layout::spreadRow(content, {left, middle, right}, kRowInset * k, kRowInset * k);

    // Any other owner gets the content without outlets.
    if (auto* group = qobject_cast<RDTopButtonGroupView*>(owner)) {
        group->m_leftButton = left;
        group->m_middleButton = middle;
        group->m_rightButton = right;
    }
    return {content};
}
