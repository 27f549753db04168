#include "panels/kit/RDCursorView.h"

#include "app/kit/CXFadeButton.h"
#include "app/kit/ScreenMetrics.h"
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
    auto* content = new View(QRectF(0, 0, kContentWidth * k, kContentHeight * k));
    content->setName(QStringLiteral("view"));
    auto* up = kit::addNamed<RDRoundButton72>(content, QStringLiteral("upButton"));
    auto* left = kit::addNamed<RDRoundButton72>(content, QStringLiteral("leftButton"));
    auto* right = kit::addNamed<RDRoundButton72>(content, QStringLiteral("rightButton"));
    // The down key is a plain fading key in the nib; it gets the look of its three neighbours.
    auto* down = kit::addNamed<CXFadeButton>(content, QStringLiteral("downButton"));
    KeyButtonLook downLook;
    downLook.backgrounds = {{unsigned(ControlState::Normal), QStringLiteral("icon_circle")},
                            {unsigned(ControlState::Highlighted), QStringLiteral("icon_circle_hl")}};
    downLook.width = up->frame().width();
    downLook.heightRule = KeyButtonLook::HeightRule::EqualsWidth;
    applyKeyButtonLook(down, downLook);
    auto* ok = kit::addNamed<RDRoundButton153>(content, QStringLiteral("okButton"));
    for (const auto& [key, image] : {std::pair<Button*, const char*>{up, kUpImage}, {down, kDownImage},
                                     {left, kLeftImage}, {right, kRightImage}, {ok, kOkImage}})
        key->setImage(ImageView::imageNamed(QString::fromLatin1(image)));
    kit::centreX(up);
    Layout::top(up, 0);
    kit::centreX(down);
    kit::pinBottom(down, 0);
    kit::pinLeft(left, 0);
    kit::centreY(left);
    kit::pinRight(right, 0);
    kit::centreY(right);
    kit::centreX(ok);
    kit::centreY(ok);

    if (auto* group = qobject_cast<RDCursorView*>(owner)) {
        group->m_upButton = up;
        group->m_leftButton = left;
        group->m_rightButton = right;
        group->m_downButton = down;
        group->m_okButton = ok;
    }
    return {content};
}
