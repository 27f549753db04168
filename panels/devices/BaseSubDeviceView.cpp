#include "panels/devices/BaseSubDeviceView.h"

#include <algorithm>

#include <QSet>

#include "engine/RDConnectionManager.h"
#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TabBarController.h"

namespace {

constexpr auto kAlternateSuffix = "_r";
constexpr auto kConnectNotification = "NotificationDeviceDidConnect";
constexpr qreal kBarOverlayAlpha = 0.1;
constexpr qreal kExtraKeysGap = 20;

} // namespace

BaseSubDeviceView::BaseSubDeviceView(PanelDescription description, QObject* parent)
    : CXBaseViewController(parent), m_description(std::move(description))
{
}

// Observers tied to the panel end with it.
BaseSubDeviceView::~BaseSubDeviceView() = default;

void BaseSubDeviceView::viewDidLoad()
{
    CXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::transparent);
    buildTitle();
    buildHomeItem();
    if (m_device)
        m_marrRemoteDatas = RemoteControlData::fetchRemoteDatasWithRid(m_device->localDevice_id());

    // The panel contract: main keys, widgets into the key table, other keys, binding.
    setMainKeys(m_description.mainKeys);
    m_keyArea = new View(QRectF(QPointF(0, 0), view()->frame().size()));
    m_keyArea->setName(QStringLiteral("keyArea"));
    view()->addSubview(m_keyArea);
    buildKeyArea(m_keyArea);
    applyBindings();
    setupOtherRemoteKey();
    bindButtonKeypairsTargetAction();
}

void BaseSubDeviceView::buildTitle()
{
    m_titleView = NibRegistry::instance().loadFirst<RCTitleView>(QString::fromLatin1(RCTitleView::kNibName));
    if (!m_titleView)
        return;
    m_titleView->setDelegate(this);
    navigationItem()->setTitleView(m_titleView);
}

void BaseSubDeviceView::buildHomeItem()
{
    const QPixmap image = ImageView::imageNamed(QString::fromLatin1(kHomeImage));
    auto* item = image.isNull() ? new BarButtonItem(QStringLiteral("Home"), [this] { home(); })
                                : new BarButtonItem(image, [this] { home(); });
    navigationItem()->setLeftBarButtonItem(item);
}

void BaseSubDeviceView::applyBindings()
{
    for (const PanelKeyBinding& binding : std::as_const(m_description.bindings)) {
        Control* control = controlAtPath(binding.path);
        if (!control)
            continue;
        if (auto* button = qobject_cast<Button*>(control)) {
            if (!binding.image.isEmpty())
                button->setImage(ImageView::imageNamed(binding.image));
            if (!binding.highlightedImage.isEmpty())
                button->setImage(ImageView::imageNamed(binding.highlightedImage), ControlState::Highlighted);
            if (!binding.title.isEmpty())
                button->setTitle(binding.title);
        }
        m_buttonKeyPairs.insert(binding.key, control);
    }
    for (const QString& path : std::as_const(m_description.hiddenPaths)) {
        if (Control* control = controlAtPath(path))
            control->setHidden(true);
    }
}

Control* BaseSubDeviceView::controlAtPath(const QString& path) const
{
    if (!m_keyArea)
        return nullptr;
    QObject* node = m_keyArea;
    for (const QString& name : path.split(QLatin1Char('.'))) {
        QObject* next = nullptr;
        for (View* child : qobject_cast<View*>(node)->subviews()) {
            if (child->name() == name) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return qobject_cast<Control*>(node);
}

QStringList BaseSubDeviceView::emptyValueKeys()
{
    if (m_emptyKeysComputed)
        return m_emptyValueKeys;
    m_emptyKeysComputed = true;
    QSet<QString> present;
    if (m_device) {
        for (const auto& row : RemoteControlData::allKeysOfDevice(m_device->localDevice_id()))
            present.insert(row->c_key());
    }
    for (const QString& key : std::as_const(m_mainKeys)) {
        if (!present.contains(key))
            m_emptyValueKeys << key;
    }
    return m_emptyValueKeys;
}

void BaseSubDeviceView::bindButtonKeypairsTargetAction()
{
    const QStringList empty = emptyValueKeys();
    for (auto it = m_buttonKeyPairs.cbegin(); it != m_buttonKeyPairs.cend(); ++it) {
        Control* control = it.value();
        if (!control)
            continue;
        const bool offered = !empty.contains(it.key()) && m_mainKeys.contains(it.key());
        if (offered) {
            control->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { buttonKeyAction(sender); });
            continue;
        }
        control->setEnabled(false);
        if (m_description.bindingRule == BindingRule::Hide)
            control->setHidden(true);
    }
}

void BaseSubDeviceView::setupOtherRemoteKey()
{
    if (m_description.otherKeys == OtherKeysMode::None)
        return;
    QStringList keys;
    QStringList names;
    for (const auto& row : std::as_const(m_marrRemoteDatas)) {
        const QString key = row->c_key();
        // Alternate codes are never offered on their own; nor is any name carrying the suffix.
        if (key.contains(QLatin1String(kAlternateSuffix)) || m_mainKeys.contains(key) || keys.contains(key))
            continue;
        keys << key;
        names << row->key_name();
    }
    if (keys.isEmpty())
        return;
    m_mainKeys << keys;
    buildExtraKeys(keys, names);
}

void BaseSubDeviceView::buildExtraKeys(const QStringList& keys, const QStringList& names)
{
    qreal bottom = 0;
    for (View* child : m_keyArea->subviews())
        bottom = std::max(bottom, child->frame().bottom());
    const qreal width = AppInfo::instance().screenSize().width();
    m_otherKeysView = new ZPOtherKeysView(QRectF(0, bottom + kExtraKeysGap, width, 0));
    m_otherKeysView->setName(QStringLiteral("otherKeysView"));
    m_keyArea->addSubview(m_otherKeysView);
    const double height = m_otherKeysView->updateKeysWith(keys, names);
    m_otherKeysView->setFrame(QRectF(0, bottom + kExtraKeysGap, width, height));
    m_otherKeysView->setKeyDidClick([this](const QString& key) { sendSinleRemoteCMD(remoteDatasForkey(key)); });
    QRectF area = m_keyArea->frame();
    area.setHeight(std::max(area.height(), bottom + kExtraKeysGap + height));
    m_keyArea->setFrame(area);
}

void BaseSubDeviceView::buttonKeyAction(Control* button)
{
    for (auto it = m_buttonKeyPairs.cbegin(); it != m_buttonKeyPairs.cend(); ++it) {
        if (it.value() == button) {
            sendRemoteCMDKey(it.key());
            return;
        }
    }
}

void BaseSubDeviceView::sendRemoteCMDKey(const QString& key)
{
    sendSinleRemoteCMD(remoteDatasForkey(key));
}

QString BaseSubDeviceView::remoteDatasForkey(const QString& key) const
{
    if (!m_device)
        return QString();
    return RemoteControlData::cx_remoteValueWithLocalRid(m_device->localDevice_id(), key, m_isOddNumTap);
}

void BaseSubDeviceView::sendSinleRemoteCMD(const QString& code)
{
    RDConnectionManager::sharedManager().sendCMD(code);
    // The flag belongs to the panel and flips on every hand-over, sent or not.
    m_isOddNumTap = !m_isOddNumTap;
}

void BaseSubDeviceView::viewWillAppear(bool animated)
{
    if (m_titleView && m_titleView->titleLabel() && m_device)
        m_titleView->titleLabel()->setText(m_device->displayName());
    if (NavigationController* nav = navigationController()) {
        NavigationBar* bar = nav->navigationBar();
        bar->setTintColor(Qt::white);
        bar->setOverlayColor(QColor::fromRgbF(1, 1, 1, kBarOverlayAlpha));
        bar->setShadowHidden(true);
    }
    CXBaseViewController::viewWillAppear(animated);
    reloadDisplayViewDatas(m_device);
}

void BaseSubDeviceView::reloadDisplayViewDatas(const std::shared_ptr<RemoteDevice>& device)
{
    Q_UNUSED(device);
}

void BaseSubDeviceView::viewDidAppear(bool animated)
{
    CXBaseViewController::viewDidAppear(animated);
    updateConnectState(CorvexSDK::isConnected());
    auto& center = NotificationCenter::defaultCenter();
    center.removeObserver(this);
    center.addObserver(this, QString::fromLatin1(kConnectNotification), [this](const Notification&) { updateConnectState(true); });
    center.addObserver(this, QString::fromLatin1(RDConnectionManager::kDisconnectNotification),
                       [this](const Notification&) { updateConnectState(false); });
}

void BaseSubDeviceView::viewDidDisappear(bool animated)
{
    CXBaseViewController::viewDidDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BaseSubDeviceView::updateConnectState(bool connected)
{
    if (m_titleView)
        m_titleView->setStatusOn(connected);
}

void BaseSubDeviceView::renameWithText(const QString& text)
{
    if (text.isEmpty()) {
        CXHudView::showWaring(QString::fromUtf8(kEmptyNameWarning));
        return;
    }
    updateDeviceName(text);
}

void BaseSubDeviceView::updateDeviceName(const QString& name)
{
    if (m_titleView && m_titleView->titleLabel())
        m_titleView->titleLabel()->setText(name);
    if (!m_device)
        return;
    m_device->setShow_name(name);
    (void)m_device->save();
}

void BaseSubDeviceView::home()
{
    if (TabBarController* container = tabBarController()) {
        if (NavigationController* holder = container->navigationController()) {
            holder->popViewController(true);
            holder->setNavigationBarHidden(false, true);
        }
    }
    if (NavigationController* own = navigationController())
        own->popViewController(true);
}
