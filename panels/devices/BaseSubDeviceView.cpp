/*
 * Runs a panel description: viewDidLoad reads the remote's stored key rows, lets buildKeyArea lay
 * out widgets in a scrolling key area, resolves the description's dotted view paths into a key
 * table and the main key list, adds the number pad, function rows, toggles, TV binding and the
 * other keys grid, and applies the binding rule last. A press maps the button back to its key,
 * fetches that key's code for the current alternate flag and hands it to the connection manager.
 * Connection notifications move the title's dot only while the panel is shown; the title also
 * opens a rename alert that stores the name in a store transaction.
 */
#include "panels/devices/BaseSubDeviceView.h"

#include "engine/RDConnectionManager.h"
#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/NumberPad.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/devices/PanelKeyLook.h"
#include "panels/devices/PanelKeyToggles.h"
#include "panels/devices/TvRemoteBinding.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/store/StoreTransaction.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QSet>
#include <QStringTokenizer>
#include <QStringView>
#include <QWidget>

#include <algorithm>

namespace {

// Any key containing this text anywhere, not only at its end, counts as an alternate code in
// setupOtherRemoteKey.
constexpr auto kAlternateSuffix = "_r";
constexpr auto kRenameFailed = "保存失败，请稍后再试";
constexpr auto kConnectNotification = "NotificationDeviceDidConnect";
constexpr qreal kBarOverlayAlpha = 0.1;
// kExtraKeysGap separates the other keys grid from the view above it; kContentBottomMargin is the
// empty strip kept below the lowest visible key.
constexpr qreal kExtraKeysGap = 20;
constexpr qreal kContentBottomMargin = 20;

// The first subview of `parent` with the name, found without listing the subviews: a panel
// follows a score of paths through its groups as it binds its keys.
View* childNamed(View* parent, QStringView name)
{
    // Every child is visited even after a match, but the first one with the name wins, so a later
    // sibling with the same name is never reached by a path.
    View* found = nullptr;
    parent->forEachSubview([&](View* child) {
        if (!found && child->objectName() == name)
            found = child;
    });
    return found;
}

} // namespace

// The description is moved in and only read afterwards; every build step in viewDidLoad works from
// it.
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
    // Rows are read only when a device was set before loading. Without one, emptyValueKeys later
    // finds no stored keys, so the binding step disables every button in the key table.
    if (m_device) {
        m_marrRemoteDatas = RemoteControlData::fetchRemoteDatasWithRid(m_device->localDevice_id());
        m_remoteDatasFetched = true;
    }

    // The panel contract: main keys, widgets into the key table, other keys, binding.
    setMainKeys(m_description.mainKeys);
    const QSizeF size = view()->frame().size();
    // The scroll view starts at the view's size and is kept matched to its bounds in
    // viewDidLayoutSubviews.
    m_scrollView = new ScrollView(QRectF(QPointF(0, 0), size));
    m_scrollView->setName(QStringLiteral("scrollView"));
    // Keys react at once; a drag that starts on one scrolls and sends nothing.
    m_scrollView->setBackgroundColor(Qt::transparent);
    view()->addSubview(m_scrollView);
    Layout::setAutoresizingMask(m_scrollView, AutoresizingMask::FlexibleSize);
    // The key area starts zero high at screen width; fitContent, buildFunctionRows and
    // buildExtraKeys grow it to what it holds.
    m_keyArea = new View(QRectF(0, 0, AppInfo::instance().screenSize().width(), 0));
    m_keyArea->setName(QStringLiteral("keyArea"));
    m_scrollView->addSubview(m_keyArea);
    buildKeyArea(m_keyArea);
    // Measured here, before the other keys exist: in Grid mode buildExtraKeys adds the grid's
    // height on top of this one.
    fitContent();
    applyBindings();
    setupRDNumberButtonsView();
    buildFunctionRows();
    if (!m_description.toggles.isEmpty()) {
        m_toggles = new PanelKeyToggles(this, m_description.toggles);
        m_toggles->setUp();
    }
    if (!m_description.tvBinding.powerPath.isEmpty()) {
        m_tvBinding = new TvRemoteBinding(this, m_description.tvBinding);
        m_tvBinding->setUp();
    }
    fitTitleRows();
    // The order of these two matters: setupOtherRemoteKey adds the gathered keys to the main keys,
    // and emptyValueKeys, first called by the binding step, caches its answer, so main keys added
    // after that call are never checked.
    setupOtherRemoteKey();
    bindButtonKeypairsTargetAction();
    // Final fit: fitContent starts from the current height, so it keeps the room buildExtraKeys
    // gave the grid and only grows for views that reach lower.
    fitContent();
}

void BaseSubDeviceView::buildKeyArea(View* area)
{
    // Groups are stacked in description order; the number pad's view, when the description has
    // one, goes last and is filled later by setupRDNumberButtonsView under padPath.
    PanelGroupStack stack(area);
    for (KeyGroup group : std::as_const(m_description.groups))
        stack.addGroup(group);
    if (m_description.numberPad != NumberPadKind::None)
        stack.addNumberPad(m_description.padPath, m_description.numberPad);
}

void BaseSubDeviceView::viewDidLayoutSubviews()
{
    CXBaseViewController::viewDidLayoutSubviews();
    if (!m_scrollView)
        return;
    // The bottom inset is recomputed on every layout pass, not only when the frame changed.
    if (m_scrollView->frame() != view()->bounds())
        m_scrollView->setFrame(view()->bounds());
    updateBottomInset();
}

void BaseSubDeviceView::updateBottomInset()
{
    if (!m_scrollView)
        return;
    // The panel reaches under the container's tab bar: the last keys scroll up above it.
    qreal covered = 0;
    // Counted only when the tab container is loaded, its bar shows and its view holds the panel.
    // Example in window points: window 800 high, panel bottom at 820, bar top at 751 gives
    // min(820, 800) = 800 and 49 points covered; a panel ending at 700 gives max(0, -51) = 0.
    if (TabBarController* tabs = tabBarController(); tabs && tabs->isViewLoaded()) {
        TabBar* bar = tabs->tabBar();
        if (bar && !bar->isHidden() && tabs->view()->isAncestorOf(view())) {
            // Only what shows counts: the panel may reach past the window's bottom edge.
            // In the window's points, whatever its size.
            const View* top = view()->hostWindow();
            const qreal bottom = top ? std::min(view()->convertPointToView(QPointF(0, view()->bounds().height()), top).y(),
                                                top->bounds().height())
                                     : 0;
            const qreal barTop = top ? bar->convertPointToView(QPointF(0, 0), top).y() : 0;
            covered = std::max<qreal>(0, bottom - barTop);
        }
    }
    const EdgeInsets inset{0, 0, covered, 0};
    if (m_scrollView->contentInset() != inset)
        m_scrollView->setContentInset(inset);
}

void BaseSubDeviceView::reserveKeyAreaTo(qreal bottom)
{
    // Never shrinks the area: with a height of 300, reserving to 400 gives 420 and reserving to
    // 200 keeps 300. fitContent also starts from the current height, so the reserved room outlives
    // later fits.
    QRectF area = m_keyArea->frame();
    area.setHeight(std::max(area.height(), bottom + kContentBottomMargin));
    m_keyArea->setFrame(area);
}

void BaseSubDeviceView::fitContent()
{
    // Starts from the current height, so the area only ever grows here. Hidden views and the other
    // keys grid don't count, the grid's height having been added by buildExtraKeys. Example: area
    // 300, lowest visible key ending at 410, giving 430.
    qreal bottom = m_keyArea->frame().height();
    for (View* child : m_keyArea->subviews()) {
        if (!child->isHidden() && child != m_otherKeysView)
            bottom = std::max(bottom, child->frame().bottom() + kContentBottomMargin);
    }
    QRectF area = m_keyArea->frame();
    area.setHeight(bottom);
    m_keyArea->setFrame(area);
    m_scrollView->setContentSize(area.size());
}

void BaseSubDeviceView::buildTitle()
{
    // When the nib yields no title view the panel has no title: renaming and the connection dot
    // then do nothing, as every use checks m_titleView.
    m_titleView = NibRegistry::instance().loadFirst<RCTitleView>(QString::fromLatin1(RCTitleView::kNibName));
    if (!m_titleView)
        return;
    m_titleView->setDelegate(this);
    navigationItem()->setTitleView(m_titleView);
}

void BaseSubDeviceView::buildHomeItem()
{
    const QPixmap image = ImageView::imageNamed(QString::fromLatin1(kHomeImage));
    // Falls back to a text item when the image is missing; both items call home().
    auto* item = image.isNull() ? new BarButtonItem(QStringLiteral("Home"), [this] { home(); })
                                : new BarButtonItem(image, [this] { home(); });
    navigationItem()->setLeftBarButtonItem(item);
}

void BaseSubDeviceView::applyBindings()
{
    // A path that finds no control is skipped. Any control joins the key table, but only buttons
    // get the image and title. A key bound twice keeps only its last control in the table, as
    // insert replaces the earlier one.
    for (const PanelKeyBinding& binding : std::as_const(m_description.bindings)) {
        Control* control = controlAtPath(binding.path);
        if (!control)
            continue;
        if (auto* button = qobject_cast<Button*>(control))
            decoratePanelKey(button, binding.image, binding.highlightedImage, binding.title, binding.titlePlacement);
        m_buttonKeyPairs.insert(binding.key, control);
    }
    // The text goes to a rocker's title or a label's text; a path naming any other view, or none,
    // is ignored.
    for (const PanelLabel& label : std::as_const(m_description.labels)) {
        View* shown = viewAtPath(label.path);
        if (auto* rocker = qobject_cast<RDAddSubButton*>(shown))
            rocker->setTitle(label.text);
        else if (auto* text = qobject_cast<Label*>(shown))
            text->setText(label.text);
    }
    for (const QString& path : std::as_const(m_description.hiddenPaths)) {
        if (View* hidden = viewAtPath(path))
            hidden->setHidden(true);
    }
}

void BaseSubDeviceView::fitTitleRows()
{
    // Each row's buttons are fitted to one common title size; a path that is missing or not a
    // button adds a null entry to the row.
    for (const QStringList& paths : std::as_const(m_description.titleRows)) {
        QList<Button*> row;
        for (const QString& path : paths)
            row << qobject_cast<Button*>(controlAtPath(path));
        fitTitlesInOneSize(row);
    }
}

void BaseSubDeviceView::setupRDNumberButtonsView()
{
    if (m_description.numberPad == NumberPadKind::None)
        return;
    const qreal w = AppInfo::instance().screenSize().width();
    // The returned keys pair with padKeys by index; a null entry is left out of the key table.
    const QList<Button*> keys =
        NumberPad::build(viewAtPath(m_description.padPath), m_description.numberPad, m_description.padKeys, w);
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i))
            m_buttonKeyPairs.insert(m_description.padKeys.at(i).key, keys.at(i));
    }
}

void BaseSubDeviceView::buildFunctionRows()
{
    for (const FunctionRow& row : std::as_const(m_description.functionRows)) {
        // A path that isn't a ZPOtherKeysView is skipped.
        auto* grid = qobject_cast<ZPOtherKeysView*>(viewAtPath(row.path));
        if (!grid)
            continue;
        const QList<RDRoundCornerButton*> keys = grid->updateKeysWith(row.keys, row.names, row.columns);
        QRectF frame = grid->frame();
        // The grid is resized to the height its keys need, which the fitContent below then
        // measures.
        frame.setHeight(grid->viewHeight());
        grid->setFrame(frame);
        // Keys and buttons pair by index, up to the shorter list.
        for (int i = 0; i < keys.size() && i < row.keys.size(); ++i)
            m_buttonKeyPairs.insert(row.keys.at(i), keys.at(i));
        // Added to the main keys so the binding step offers these keys when the remote stores
        // them.
        m_mainKeys << row.keys;
    }
    // The rows took their height only now: the other keys go below them.
    if (!m_description.functionRows.isEmpty())
        fitContent();
}

bool BaseSubDeviceView::isPowerOn() const
{
    return m_toggles && m_toggles->isPowerOn();
}

View* BaseSubDeviceView::viewAtPath(const QString& path) const
{
    // Example: "group.power" finds the first child named group in the key area, then its first
    // child named power; a missing name anywhere, an empty path or no key area yet gives null.
    if (!m_keyArea || path.isEmpty())
        return nullptr;
    View* node = m_keyArea;
    for (const QStringView name : QStringView(path).tokenize(QLatin1Char('.'))) {
        node = childNamed(node, name);
        if (!node)
            return nullptr;
    }
    return node;
}

Control* BaseSubDeviceView::controlAtPath(const QString& path) const
{
    return qobject_cast<Control*>(viewAtPath(path));
}

QStringList BaseSubDeviceView::emptyValueKeys()
{
    // Cached after the first call, even if the main keys change later. Example: main keys {power,
    // mode} with a stored row for mode only gives {power}.
    if (m_emptyKeysComputed)
        return m_emptyValueKeys;
    m_emptyKeysComputed = true;
    QSet<QString> present;
    if (m_device) {
        // The panel's own rows, read as it loaded, unless asked before that.
        const auto rows = m_remoteDatasFetched ? m_marrRemoteDatas : RemoteControlData::allKeysOfDevice(m_device->localDevice_id());
        for (const auto& row : rows)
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
        // A key is offered only when it is a main key and the remote stores a row for it, so a
        // table key missing from the main keys is treated like an empty one. Offered controls get
        // a tap target; the others are disabled and, by rule, hidden.
        const bool offered = !empty.contains(it.key()) && m_mainKeys.contains(it.key());
        if (offered) {
            control->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { buttonKeyAction(sender); });
            continue;
        }
        control->setEnabled(false);
        const BindingRule rule = m_description.bindingRule;
        if (rule == BindingRule::Hide || rule == BindingRule::HideWithRocker)
            control->setHidden(true);
        // One missing half hides the rocker as a whole.
        if (rule == BindingRule::HideWithRocker && m_description.rockerKeys.contains(it.key())) {
            if (View* rocker = viewAtPath(m_description.rockerPath))
                rocker->setHidden(true);
        }
    }
    // Under this rule buttons are disabled but never hidden; the toggle pair is then handed the
    // empty keys.
    if (m_description.bindingRule == BindingRule::DisableWithPlayPause && m_toggles)
        m_toggles->disableWhenBothKeysAreEmpty(empty);
}

void BaseSubDeviceView::setupOtherRemoteKey()
{
    const OtherKeysMode mode = m_description.otherKeys;
    if (mode == OtherKeysMode::None)
        return;
    QStringList keys;
    QStringList names;
    // Rows keep their stored order; a key already gathered or among the main keys is skipped.
    // Example with main keys {power} and rows power, power_r, light, light: Grid mode gathers
    // {light}, Sweeper mode {power_r, light}.
    for (const auto& row : std::as_const(m_marrRemoteDatas)) {
        const QString key = row->c_key();
        // Alternate codes are never offered on their own (nor any name carrying the suffix),
        // except by the sweeper, which lists them as keys of their own.
        const bool alternate = key.contains(QLatin1String(kAlternateSuffix));
        if ((alternate && mode != OtherKeysMode::Sweeper) || m_mainKeys.contains(key) || keys.contains(key))
            continue;
        keys << key;
        names << row->key_name();
    }
    if (keys.isEmpty())
        return;
    // Outside the sweeper the gathered keys join mainKeys(); the sweeper leaves them out.
    if (mode != OtherKeysMode::Sweeper)
        m_mainKeys << keys;
    buildExtraKeys(keys, names);
}

void BaseSubDeviceView::buildExtraKeys(const QStringList& keys, const QStringList& names)
{
    // The grid goes kExtraKeysGap below the lowest subview, hidden ones included, unlike
    // fitContent.
    qreal bottom = 0;
    for (View* child : m_keyArea->subviews())
        bottom = std::max(bottom, child->frame().bottom());
    const qreal width = AppInfo::instance().screenSize().width();
    m_otherKeysView = new ZPOtherKeysView(QRectF(0, bottom + kExtraKeysGap, width, 0));
    m_otherKeysView->setName(QStringLiteral("otherKeysView"));
    m_keyArea->addSubview(m_otherKeysView);
    const double height = m_otherKeysView->updateKeysWith(keys, names);
    m_otherKeysView->setFrame(QRectF(0, bottom + kExtraKeysGap, width, height));
    // Grid keys send straight through sendSinleRemoteCMD; they are not in the key table, so the
    // binding rule never disables or hides them.
    m_otherKeysView->setKeyDidClick([this](const QString& key) { sendSinleRemoteCMD(remoteDatasForkey(key)); });
    QRectF area = m_keyArea->frame();
    // Example with the area 500 high, its lowest subview ending at 480 and a grid 120 high placed
    // at 500: Grid gives 500 + 20 + 120 = 640; Sweeper gives 480 + 20 + 120 + 20 = 640 too, but
    // drops any room reserved beyond the subviews. GridFixedHeight keeps the area's height.
    switch (m_description.otherKeys) {
    case OtherKeysMode::Grid:
        area.setHeight(area.height() + kExtraKeysGap + height);
        break;
    case OtherKeysMode::Sweeper:
        // The content ends with the grid.
        area.setHeight(bottom + kExtraKeysGap + height + kContentBottomMargin);
        break;
    case OtherKeysMode::GridFixedHeight:
    case OtherKeysMode::None:
        break;
    }
    m_keyArea->setFrame(area);
    m_scrollView->setContentSize(area.size());
}

void BaseSubDeviceView::buttonKeyAction(Control* button)
{
    // Linear search of the key table by control: the first key found is sent, and a control under
    // no key sends nothing.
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
    if (m_titleView && m_titleView->titleLabel() && m_device) {
        m_titleView->titleLabel()->setText(m_device->displayName());
        // The dot stands just before the text, wherever the new text begins.
        m_titleView->setNeedsLayout();
    }
    if (NavigationController* nav = navigationController()) {
        // The panel's stack lets the container's background picture show through.
        nav->view()->setBackgroundColor(Qt::transparent);
        NavigationBar* bar = nav->navigationBar();
        bar->setTintColor(Qt::white);
        bar->setOverlayColor(QColor::fromRgbF(1, 1, 1, kBarOverlayAlpha));
        bar->setShadowHidden(true);
    }
    // The bar is restyled before the base class's viewWillAppear; the subclass hook runs after it,
    // on every appearance.
    CXBaseViewController::viewWillAppear(animated);
    reloadDisplayViewDatas(m_device);
}

void BaseSubDeviceView::reloadDisplayViewDatas(const std::shared_ptr<RemoteDevice>&)
{
}

void BaseSubDeviceView::viewDidAppear(bool animated)
{
    CXBaseViewController::viewDidAppear(animated);
    updateBottomInset();
    // The dot is set from the SDK's current state, then kept up by the two notifications.
    updateConnectState(CorvexSDK::isConnected());
    auto& center = NotificationCenter::defaultCenter();
    // Cleared before registering, so each appearance registers the two observers afresh.
    center.removeObserver(this);
    center.addObserver(this, QString::fromLatin1(kConnectNotification), [this](const Notification&) { updateConnectState(true); });
    center.addObserver(this, QString::fromLatin1(RDConnectionManager::kDisconnectNotification),
                       [this](const Notification&) { updateConnectState(false); });
}

void BaseSubDeviceView::viewDidDisappear(bool animated)
{
    CXBaseViewController::viewDidDisappear(animated);
    // While hidden the dot is not updated; viewDidAppear reads the state again.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BaseSubDeviceView::updateConnectState(bool connected)
{
    if (m_titleView)
        m_titleView->setStatusOn(connected);
}

void BaseSubDeviceView::actionButtonClicked(Button*)
{
    // One rename at a time; a closed alert is gone even before it is deleted.
    if (m_renameAlert && m_renameAlert->isShowing())
        return;
    m_renameAlert = new AlertView(QString(), localizedString(QString::fromUtf8(kRenameMessage)), this, QString(),
                                  {localizedString(QString::fromUtf8(kRenameButton))});
    m_renameAlert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    // The field starts with the stored show name, or empty without a device.
    if (TextField* field = m_renameAlert->textFieldAtIndex(0))
        field->setText(m_device ? m_device->show_name() : QString());
    m_renameAlert->show();
}

void BaseSubDeviceView::alertViewClickedButtonAtIndex(AlertView* alert, int)
{
    // Only the rename alert counts, and any of its buttons renames, as the index is not read. A
    // missing text field renames with empty text, which only warns.
    if (alert != m_renameAlert)
        return;
    TextField* field = alert->textFieldAtIndex(0);
    renameWithText(field ? field->text() : QString());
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
    QString shown = name;
    // Without a device or its context the title shows the new name but nothing is stored. On a
    // failed commit the title goes back to the name shown before the edit and an error appears.
    if (ManagedObjectContext* context = m_device ? m_device->managedObjectContext() : nullptr) {
        // A name the store refused is not kept, not even pending for a later save: the title
        // goes on showing the name the store holds.
        StoreTransaction rename(*context);
        const QString before = m_device->displayName();
        m_device->setShow_name(name);
        if (!rename.commit()) {
            shown = before;
            CXHudView::showErrorMessage(QString::fromUtf8(kRenameFailed));
        }
    }
    if (m_titleView && m_titleView->titleLabel()) {
        m_titleView->titleLabel()->setText(shown);
        m_titleView->setNeedsLayout();
    }
}

void BaseSubDeviceView::home()
{
    // Pops the tab container from its holding stack and shows that stack's bar again, then also
    // pops the panel's own stack if it has one.
    if (TabBarController* container = tabBarController()) {
        if (NavigationController* holder = container->navigationController()) {
            holder->popViewController(true);
            holder->setNavigationBarHidden(false, true);
        }
    }
    if (NavigationController* own = navigationController())
        own->popViewController(true);
}
