#include "panels/kit/RDCursorGroupView.h"

#include "app/kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDCursorView.h"
#include "panels/kit/RDRoundButton72.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

namespace {

const QString kNibName = QStringLiteral("RDCursorGroupView");
constexpr qreal kContentWidth = ScreenMetrics::kPanelDesignWidth;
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
    auto* content = new View(QRectF(0, 0, kContentWidth * k, kContentHeight * k));
    content->setName(QStringLiteral("view"));
    constexpr qreal kPadSide = 190;
    constexpr qreal kCornerSide = 24;
    constexpr qreal kCornerTop = 16;
    auto* pad = kit::addNamed<RDCursorView>(content, QStringLiteral("cursorView"));
    kit::size(pad, kPadSide * k, kPadSide * k);
    kit::centreX(pad);
    kit::centreY(pad);
    auto* leftTop = kit::addNamed<RDRoundButton72>(content, QStringLiteral("leftTopButton"));
    auto* leftBottom = kit::addNamed<RDRoundButton72>(content, QStringLiteral("leftBottomButton"));
    auto* rightTop = kit::addNamed<RDRoundButton72>(content, QStringLiteral("rightTopButton"));
    auto* rightBottom = kit::addNamed<RDRoundButton72>(content, QStringLiteral("rightBottomButton"));
    for (RDRoundButton72* key : {leftTop, leftBottom})
        kit::pinLeft(key, kCornerSide * k);
    for (RDRoundButton72* key : {rightTop, rightBottom})
        kit::pinRight(key, kCornerSide * k);
    for (RDRoundButton72* key : {leftTop, rightTop})
        Layout::top(key, kCornerTop * k);
    for (RDRoundButton72* key : {leftBottom, rightBottom})
        kit::pinBottom(key, kCornerTop * k);

    if (auto* group = qobject_cast<RDCursorGroupView*>(owner)) {
        group->m_cursorView = pad;
        group->m_leftTopButton = leftTop;
        group->m_leftBottomButton = leftBottom;
        group->m_rightTopButton = rightTop;
        group->m_rightBottomButton = rightBottom;
    }
    return {content};
}
