/*
 * Lays out the direction pad and four corner keys inside a view whose content comes from a nib
 * builder. registerNib files buildNib under kNibName, and the constructor names that nib. buildNib
 * creates content at the design size times the scale factor k, then places each child. When the
 * owner is an RDCursorGroupView, it also stores the children in that object's outlets.
 */
#include "panels/kit/RDCursorGroupView.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDCursorView.h"
#include "panels/kit/RDRoundButton72.h"
#include "platform/ui/NibRegistry.h"

namespace {

const QString kNibName = QStringLiteral("RDCursorGroupView");
constexpr qreal kContentWidth = ScreenMetrics::kPanelDesignWidth;
// Every length here is multiplied by k, so the group keeps its proportions on any screen width.
constexpr qreal kContentHeight = 209;

} // namespace

RDCursorGroupView::RDCursorGroupView(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::FixedSize);
}

void RDCursorGroupView::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDCursorGroupView::buildNib));
}

QList<QObject*> RDCursorGroupView::buildNib(QObject* owner)
{
    const qreal w = keyScreenWidth();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));
    // The pad is a 190 square, the same size as RDCursorView's own content; centred in the
    // 209-high content, it leaves 9.5 above and below before scaling.
    constexpr qreal kPadSide = 190;
    // Corner keys sit 24 in from the sides and 16 from the top or bottom edge, all times k.
    constexpr qreal kCornerSide = 24;
    constexpr qreal kCornerTop = 16;
    // Each view gets its rules before it joins the content, which then lays out once per view.
    auto* pad = kit::named<RDCursorView>(QStringLiteral("cursorView"));
    kit::size(pad, kPadSide * k, kPadSide * k);
    kit::centreX(pad, content);
    kit::centreY(pad, content);
    content->addSubview(pad);
    auto* leftTop = kit::named<RDRoundButton72>(QStringLiteral("leftTopButton"));
    auto* leftBottom = kit::named<RDRoundButton72>(QStringLiteral("leftBottomButton"));
    auto* rightTop = kit::named<RDRoundButton72>(QStringLiteral("rightTopButton"));
    auto* rightBottom = kit::named<RDRoundButton72>(QStringLiteral("rightBottomButton"));
    for (RDRoundButton72* key : {leftTop, leftBottom})
        kit::pinLeft(key, content, kCornerSide * k);
    for (RDRoundButton72* key : {rightTop, rightBottom})
        kit::pinRight(key, content, kCornerSide * k);
    for (RDRoundButton72* key : {leftTop, rightTop})
        kit::pinTop(key, content, kCornerTop * k);
    for (RDRoundButton72* key : {leftBottom, rightBottom})
        kit::pinBottom(key, content, kCornerTop * k);
    for (RDRoundButton72* key : {leftTop, leftBottom, rightTop, rightBottom})
        content->addSubview(key);

    // Any other owner still gets the built views, but no outlets are set.
    if (auto* group = qobject_cast<RDCursorGroupView*>(owner)) {
        group->m_cursorView = pad;
        group->m_leftTopButton = leftTop;
        group->m_leftBottomButton = leftBottom;
        group->m_rightTopButton = rightTop;
        group->m_rightBottomButton = rightBottom;
    }
    // The content view is the single top-level object handed back.
    return {content};
}
