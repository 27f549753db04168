/*
 * Builds the light panel's top row of four round keys. The constructor loads the registered nib
 * with the group as owner. buildNib sizes the content from the screen width, adds the keys,
 * centres each one vertically and spreads them across the row. It then hands the keys to the
 * owner's outlets when the owner is this group.
 */
#include "panels/kit/LightTopButtonGroupView.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDRoundButton153.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

namespace {

const QString kNibName = QStringLiteral("LightTopButtonGroupView");
constexpr qreal kContentWidth = ScreenMetrics::kPanelDesignWidth;
constexpr qreal kContentHeight = 100;

} // namespace

LightTopButtonGroupView::LightTopButtonGroupView(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::Autoresizing);
}

void LightTopButtonGroupView::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&LightTopButtonGroupView::buildNib));
}

QList<QObject*> LightTopButtonGroupView::buildNib(QObject* owner)
{
    const qreal w = keyScreenWidth();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));
    auto* mode = kit::addNamed<RDRoundButton153>(content, QStringLiteral("modeButton"));
    auto* time4h = kit::addNamed<RDRoundButton153>(content, QStringLiteral("time4hButton"));
    auto* time8h = kit::addNamed<RDRoundButton153>(content, QStringLiteral("time8hButton"));
    auto* multiColor = kit::addNamed<RDRoundButton153>(content, QStringLiteral("multiColorButton"));
    for (RDRoundButton153* key : {mode, time4h, time8h, multiColor})
        kit::centreY(key);
    Layout::spreadRow(content, {mode, time4h, time8h, multiColor});

    // Any other owner gets no outlets; the keys still reach it inside the returned content.
    if (auto* group = qobject_cast<LightTopButtonGroupView*>(owner)) {
        group->m_modeButton = mode;
        group->m_time4hButton = time4h;
        group->m_time8hButton = time8h;
        group->m_multiColorButton = multiColor;
    }
    return {content};
}
