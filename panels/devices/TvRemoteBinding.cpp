#include "panels/devices/TvRemoteBinding.h"

#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/devices/DeviceBindingView.h"
#include "panels/devices/PanelKeyLook.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr auto kTvPowerKey = "power";
constexpr auto kTvSourceKey = "signal";
constexpr qreal overlayWidth(qreal w) { return w * 368 / 640; }
// The artwork's aspect ratio 368 / 430 as the single-precision value the layout was made with.
constexpr qreal kOverlayAspect = qreal(0.85581398f);
// The panel dimmed under the chooser: its keys no longer show through the chooser's edges nor
// stick out beside it, and a tap on them hides the chooser as the TV key's second tap does.
const QColor kScrimColor(0, 0, 0, 110);

} // namespace

TvRemoteBinding::TvRemoteBinding(BaseSubDeviceView* panel, TvBindingKeys keys)
    : QObject(panel), m_panel(panel), m_keys(std::move(keys))
{
}

TvRemoteBinding::~TvRemoteBinding()
{
    if (m_bindingView && !m_bindingView->parent())
        delete m_bindingView.data();
    if (m_scrim && !m_scrim->parent())
        delete m_scrim.data();
}

void TvRemoteBinding::setUp()
{
    if (!m_panel)
        return;
    m_powerButton = qobject_cast<Button*>(m_panel->controlAtPath(m_keys.powerPath));
    m_sourceButton = qobject_cast<Button*>(m_panel->controlAtPath(m_keys.sourcePath));
    decoratePanelKey(m_powerButton, m_keys.powerImage, m_keys.powerImage, m_keys.powerTitle, TitlePlacement::UnderImage);
    decoratePanelKey(m_sourceButton, m_keys.sourceImage, m_keys.sourceImage, m_keys.sourceTitle, TitlePlacement::UnderImage);
    for (Button* button : {m_powerButton.data(), m_sourceButton.data()}) {
        if (button)
            button->addTarget(ControlEvent::TouchUpInside,
                              [this](Control* sender) { tvBindingKeyClick(qobject_cast<Button*>(sender)); });
    }
}

void TvRemoteBinding::tvBindingKeyClick(Button* button)
{
    if (!m_panel || !button)
        return;
    const QString key = QString::fromLatin1(button == m_powerButton ? kPowerKey : kSourceKey);
    const QString code = m_panel->remoteDatasForkey(key);
    if (!code.isEmpty()) {
        m_panel->sendSinleRemoteCMD(code);
        return;
    }
    if (shownBindingView()) {
        hideBindingView();
        return;
    }
    DeviceBindingView* overlay = bindingView();
    QPointer<TvRemoteBinding> self(this);
    overlay->didFinishedBindingBlock([self](const QString& tvLocalId) {
        if (self)
            self->finishBinding(tvLocalId);
    });
    View* page = m_panel->view();
    if (!m_scrim) {
        m_scrim = new View();
        m_scrim->setName(QStringLiteral("bindingScrim"));
        m_scrim->setBackgroundColor(kScrimColor);
        auto* tap = new TapGestureRecognizer([self](GestureRecognizer*) {
            if (self)
                self->hideBindingView();
        });
        m_scrim->addGestureRecognizer(tap);
    }
    m_scrim->setFrame(QRectF(QPointF(0, 0), page->frame().size()));
    page->addSubview(m_scrim);
    page->addSubview(overlay);
    page->bringSubviewToFront(m_scrim);
    page->bringSubviewToFront(overlay);
}

void TvRemoteBinding::hideBindingView()
{
    // Kept, marks and all, for the next showing.
    if (m_bindingView)
        m_bindingView->removeFromSuperview();
    if (m_scrim)
        m_scrim->removeFromSuperview();
}

DeviceBindingView* TvRemoteBinding::bindingView()
{
    if (m_bindingView || !m_panel)
        return m_bindingView;
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal width = overlayWidth(w);
    const qreal height = width / kOverlayAspect;
    qreal top = 0;
    if (View* anchor = m_panel->viewAtPath(m_keys.anchorPath))
        top = anchor->frame().top() + anchor->frame().height();
    const qreal centreX = m_panel->view()->frame().width() / 2;
    m_bindingView = new DeviceBindingView(QRectF(centreX - width / 2, top, width, height));
    // Escape and the mouse's back button close the chooser as a tap beside it does; the panel
    // under it stays.
    QPointer<TvRemoteBinding> self(this);
    BackNavigation::setBackAction(m_bindingView, [self] {
        if (self)
            self->hideBindingView();
    });
    return m_bindingView;
}

DeviceBindingView* TvRemoteBinding::shownBindingView() const
{
    if (m_bindingView && m_panel && m_bindingView->superview() == m_panel->view())
        return m_bindingView;
    return nullptr;
}

QString TvRemoteBinding::missingKeyWarning(bool powerMissing, bool sourceMissing)
{
    if (powerMissing && sourceMissing)
        return QStringLiteral("所选电视机遥控器没有电源和输入选择按键，未能绑定");
    if (powerMissing)
        return QStringLiteral("所选电视机遥控器没有电源按键，电视机开关未能绑定");
    return QStringLiteral("所选电视机遥控器没有输入选择按键，输入选择未能绑定");
}

void TvRemoteBinding::finishBinding(const QString& tvLocalId)
{
    if (!tvLocalId.isEmpty() && m_panel && m_panel->device()) {
        const QString power = RemoteControlData::cx_remoteValueWithLocalRid(tvLocalId, QString::fromLatin1(kTvPowerKey), false);
        const QString source = RemoteControlData::cx_remoteValueWithLocalRid(tvLocalId, QString::fromLatin1(kTvSourceKey), false);
        const QString boxId = m_panel->device()->localDevice_id();
        // A missing code clears an earlier binding of that key.
        RemoteControlData::updateRemoteValueWithLocalRid(boxId, QString::fromLatin1(kPowerKey), power);
        RemoteControlData::updateRemoteValueWithLocalRid(boxId, QString::fromLatin1(kSourceKey), source);
        // Success only when both keys were bound; otherwise say which one is missing.
        if (!power.isEmpty() && !source.isEmpty())
            CXHudView::showSuccessMessage(QString::fromUtf8(kSuccessMessage));
        else
            CXHudView::showWaring(missingKeyWarning(power.isEmpty(), source.isEmpty()));
    }
    // Every ending releases the overlay; the next use lists the TV remotes afresh.
    if (m_bindingView) {
        DeviceBindingView* overlay = m_bindingView;
        m_bindingView = nullptr;
        overlay->removeFromSuperview();
        overlay->deleteLater();
    }
    if (m_scrim)
        m_scrim->removeFromSuperview();
}
