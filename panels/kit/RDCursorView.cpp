/*
 * Builds the direction pad: four arrow keys around a large OK key, all inside a 190 square scaled
 * by k. buildNib makes the keys and styles the down key to match the others. It sets each key's
 * picture, pins the arrows to the edges and centres the OK key. The keys are then added and, when
 * the owner is an RDCursorView, stored in its outlets. RDCursorGroupView gives this pad the same
 * 190-unit square, so the pad fills its slot exactly.
 */
#include "panels/kit/RDCursorView.h"

#include "kit/CXFadeButton.h"
#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDRoundButton153.h"
#include "panels/kit/RDRoundButton72.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

#include <utility>

namespace {

const QString kNibName = QStringLiteral("RDCursorView");
// The pad's own pictures, at the size of the other key pictures; a panel may replace them.
constexpr auto kUpImage = "icon_rdUp";
constexpr auto kDownImage = "icon_rdDown";
constexpr auto kLeftImage = "icon_rdLeft";
constexpr auto kRightImage = "icon_rdRight";
constexpr auto kOkImage = "icon_rdOK";
// At k equal to 1 the arrows sit on a 190 square; every distance scales with it.
constexpr qreal kContentWidth = 190;
constexpr qreal kContentHeight = 190;

} // namespace

RDCursorView::RDCursorView(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::EdgeConstraints);
}

void RDCursorView::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDCursorView::buildNib));
}

QList<QObject*> RDCursorView::buildNib(QObject* owner)
{
    const qreal w = keyScreenWidth();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));
    // Each key gets its rules before it joins the content, which then lays out once per key.
    auto* up = kit::named<RDRoundButton72>(QStringLiteral("upButton"));
    auto* left = kit::named<RDRoundButton72>(QStringLiteral("leftButton"));
    auto* right = kit::named<RDRoundButton72>(QStringLiteral("rightButton"));
    // The down key is a plain fading key in the nib; it gets the look of its three neighbours.
    auto* down = kit::named<CXFadeButton>(QStringLiteral("downButton"));
    KeyButtonLook downLook;
    downLook.backgrounds = {{unsigned(ControlState::Normal), QStringLiteral("icon_circle")},
                            {unsigned(ControlState::Highlighted), QStringLiteral("icon_circle_hl")}};
    // Copies the width the up key already set for itself when it was made, so the down key is the
    // same size as its neighbours.
    downLook.width = up->frame().width();
    downLook.heightRule = KeyButtonLook::HeightRule::EqualsWidth;
    applyKeyButtonLook(down, downLook);
    auto* ok = kit::named<RDRoundButton153>(QStringLiteral("okButton"));
    // Each key, the OK key included, gets its picture for the default state; the pairs go through
    // Button* so one loop covers the mixed key types.
    for (const auto& [key, image] : {std::pair<Button*, const char*>{up, kUpImage}, {down, kDownImage},
                                     {left, kLeftImage}, {right, kRightImage}, {ok, kOkImage}})
        key->setImage(ImageView::imageNamed(QString::fromLatin1(image)));
    // Arrows sit flush against their own edge and are centred on the other axis; OK is centred
    // both ways, in the middle of the square.
    kit::centreX(up, content);
    kit::pinTop(up, content, 0);
    kit::centreX(down, content);
    kit::pinBottom(down, content, 0);
    kit::pinLeft(left, content, 0);
    kit::centreY(left, content);
    kit::pinRight(right, content, 0);
    kit::centreY(right, content);
    kit::centreX(ok, content);
    kit::centreY(ok, content);
    // In the nib's order.
    for (View* key : {static_cast<View*>(up), static_cast<View*>(left), static_cast<View*>(right),
                      static_cast<View*>(down), static_cast<View*>(ok)})
        content->addSubview(key);

    // Any other owner still gets the built views, but no outlets are set.
    if (auto* group = qobject_cast<RDCursorView*>(owner)) {
        group->m_upButton = up;
        group->m_leftButton = left;
        group->m_rightButton = right;
        group->m_downButton = down;
        group->m_okButton = ok;
    }
    return {content};
}
