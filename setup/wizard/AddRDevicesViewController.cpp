/*
 * Walks the user through the remote-control candidates a server offers for one brand and device
 * type, sending each candidate's test code through the connected accessory until the user says the
 * appliance reacted. viewDidLoad resets the screen state and asks for the candidate list;
 * handleCandidates stores it, and synchCurrentDeviceTestDatas shows the candidate at
 * m_currentSubDevicePage, which the arrows, tests and answers all read. A tap sends one code and,
 * once it is sent, offers "有反应" and "没反应". Holding the test button starts a timer that tests one
 * candidate after another and, when the hold ends or the list runs out, asks about the last one
 * sent. "有反应" fetches and saves the chosen remote and hands it to the create manager's completion
 * when one is set.
 */
#include "setup/wizard/AddRDevicesViewController.h"

#include "kit/ScreenMetrics.h"
#include "engine/RDConnectionManager.h"
#include "engine/RDRemoteDataManager.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CXImageUtils.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/home/RCTitleView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SystemColors.h"
#include "setup/wizard/RDCreateManager.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <utility>

namespace {

// The pressed colour below also fills the "有反应" answer button.
const QColor kTestNormal(255, 255, 255, 38); // white at 15 %
const QColor kTestHighlighted = QColor::fromRgbF(0.12156862765550613, 0.686274528503418, 0.9372549057006836);
const QColor kContactColor = QColor::fromRgbF(0.2265625, 0.2265625, 0.2265625);
const QColor kDimmedWhite(255, 255, 255, 178);
const QColor kAnswerBorder(255, 255, 255, 84);
constexpr auto kArrowImage = "btn_arrow_next";
constexpr auto kLoading = "正在加载";
constexpr auto kUnknown = "未知";
constexpr auto kNoBrandData = "暂无类品牌的遥控数据";
constexpr auto kNoCandidates = "暂无数据，请将遥控器反馈给我们";
constexpr auto kNoTestData = "没有数据";
constexpr auto kLoadFailed = "加载失败，请重试";
constexpr auto kCreated = "遥控器创建成功！";
// Filled by synchCurrentDeviceTestDatas with the 1-based candidate number, the candidate count and
// the model; page 0 of a list of 5 reads 第1/5套遥控方案 above the model name.
constexpr auto kCounterFormat = "第%1/%2套遥控方案\n%3";
// Filled by updateNoteLabel with the device type name and the test entry's "name" value.
constexpr auto kNoteFormat = "请将手机对准%1，点击下方的\"%2\"";
constexpr auto kMatch = "有反应";
constexpr auto kNoMatch = "没反应";
constexpr auto kContactTitle = "没有找到匹配的遥控器？\n点此反馈给我们";
// Marks a key's alternate code; remoteDatasForkey adds it and lookupCode strips it when the
// suffixed code is missing.
constexpr auto kRemoteSuffix = "_r";
constexpr qreal kTestSide = 124;
// Half of kTestSide, so both background images of the test button are round.
constexpr qreal kTestCorner = 62;
constexpr qreal kMargin = 20;
constexpr qreal kIconSide = 44;
constexpr qreal kContainerHeight = 64;
constexpr qreal kArrowSide = 44;
constexpr qreal kAnswerHeight = 44;

// One row of kTypes; the strings are static literals, so pointers to them stay valid for the
// program's life.
struct TypeEntry {
    int type;
    const char* icon;
    const char* name;
    const char* helpPage;
};

// Per device type: the icon, the name used in the tips, and the help page of its test.
constexpr TypeEntry kTypes[] = {
    {1, "icon_rc_tvbox", "电视机顶盒", "10700"},        {2, "icon_rc_tv", "电视机", "10701"},
    {3, "icon_rc_dvd", "DVD播放机", "10703"},           {4, "icon_rc_tvbox", "电视机顶盒", "10706"},
    {5, "icon_rc_projector", "投影仪", "10705"},        {6, "icon_rc_fan", "风扇", "10709"},
    {7, "icon_rc_airconditioner", "空调", "10702"},     {8, "icon_rc_light", "智能灯泡", "10710"},
    {10, "icon_rc_internet_box", "互联网机顶盒", "10707"}, {11, "icon_rc_sattellite", "卫星电视", "10708"},
    {12, "icon_rc_sweeper", "扫地机", "10711"},          {13, "icon_rc_soundspeaker", "音响设备", "10704"},
    {14, "CameraDeviceType", "照相机", "10713"},         {15, "icon_rc_airpurifier", "空气净化器", "10712"},
};

// Linear search of kTypes. A type absent from the table, such as 9, yields nullptr, which the
// three ForType lookups turn into the unknown name or an empty string.
const TypeEntry* entryOf(int type)
{
    for (const TypeEntry& entry : kTypes) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

QPixmap named(const char* name)
{
    return QPixmap::fromImage(imageNamed(QString::fromLatin1(name)));
}

// A message that replaces the loading overlay lets touches through again.
void touchesPass()
{
    ProgressOverlay::shared().setDefaultMaskType(ProgressOverlay::MaskType::None);
}

// A null pixmap is returned as is without a transform; otherwise the image is rotated 180 degrees
// so one arrow asset serves both directions.
QPixmap turnedHalfway(const QPixmap& image)
{
    return image.isNull() ? image : image.transformed(QTransform().rotate(180));
}

} // namespace

// The help page and the type name are fixed here from the type. The name is reused by the heading,
// the note and both tip formats.
AddRDevicesViewController::AddRDevicesViewController(int type, const DeviceBrandModel& brand, QObject* parent)
    : WizardStep(helpPageForType(type), StepBar::FlowLook, parent)
    , m_type(type)
    , m_brand(brand)
    , m_deviceTypeName(deviceTypeNameForType(type))
{
}

// Cancels a running auto-send timer so that no scheduled tick is left for this screen.
AddRDevicesViewController::~AddRDevicesViewController()
{
    stopAutoSendTimer();
}

QString AddRDevicesViewController::deviceTypeNameForType(int type)
{
    const TypeEntry* entry = entryOf(type);
    // A type without a table entry still shows a name: the localized "未知".
    return localizedString(entry ? entry->name : kUnknown);
}

QString AddRDevicesViewController::deviceTypeIconForType(int type)
{
    const TypeEntry* entry = entryOf(type);
    return entry ? QString::fromLatin1(entry->icon) : QString();
}

QString AddRDevicesViewController::helpPageForType(int type)
{
    const TypeEntry* entry = entryOf(type);
    return entry ? QString::fromLatin1(entry->helpPage) : QString();
}

// ---- Building

void AddRDevicesViewController::loadView()
{
    // Only creates the subviews. Their frames come from layoutViews, and their content comes from
    // viewDidLoad and synchCurrentDeviceTestDatas.
    CXBaseViewController::loadView();
    setExtendsUnderTopBar(true);
    view()->setName(QString::fromLatin1(kNibName));
    m_background = ScreenMetrics::addBackdrop(view());
    buildHeader();
    buildContainer();
    buildTestArea();
    buildAnswers();
}

void AddRDevicesViewController::buildHeader()
{
    m_imgvDeviceIcon = new ImageView();
    m_imgvDeviceIcon->setName(QStringLiteral("imgvDeviceIcon"));
    m_imgvDeviceIcon->setContentMode(ContentMode::ScaleAspectFit);
    view()->addSubview(m_imgvDeviceIcon);

    m_lblDeviceTypeName = new Label();
    m_lblDeviceTypeName->setName(QStringLiteral("lblDeviceTypeName"));
    m_lblDeviceTypeName->setTextColor(Qt::white);
    m_lblDeviceTypeName->setFont(systemFont(18));
    view()->addSubview(m_lblDeviceTypeName);
}

void AddRDevicesViewController::buildContainer()
{
    m_containerView = new View();
    m_containerView->setName(QStringLiteral("containerView"));
    m_containerView->setBackgroundColor(QColor(255, 255, 255, 20));
    view()->addSubview(m_containerView);

    const QPixmap arrow = named(kArrowImage);
    m_previousButton = new Button();
    m_previousButton->setName(QStringLiteral("previousButton"));
    // nextOrPreviousDevices reads this tag: 0 goes back a candidate, and any other tag goes
    // forward.
    m_previousButton->setTag(0);
    // The same arrow as next, turned by half a turn.
    m_previousButton->setImage(turnedHalfway(arrow));
    m_previousButton->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { nextOrPreviousDevices(qobject_cast<Button*>(sender)); });
    m_containerView->addSubview(m_previousButton);

    m_nextButton = new Button();
    m_nextButton->setName(QStringLiteral("nextButton"));
    m_nextButton->setTag(1);
    m_nextButton->setImage(arrow);
    m_nextButton->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { nextOrPreviousDevices(qobject_cast<Button*>(sender)); });
    m_containerView->addSubview(m_nextButton);

    m_lblSubDeviceName = new Label();
    m_lblSubDeviceName->setName(QStringLiteral("lblSubDeviceName"));
    m_lblSubDeviceName->setTextColor(Qt::white);
    m_lblSubDeviceName->setFont(systemFont(15));
    m_lblSubDeviceName->setNumberOfLines(2);
    m_lblSubDeviceName->setTextAlignment(Qt::AlignCenter);
    m_containerView->addSubview(m_lblSubDeviceName);
}

void AddRDevicesViewController::buildTestArea()
{
    m_lblNote = new Label();
    m_lblNote->setName(QStringLiteral("lblNote"));
    m_lblNote->setTextColor(Qt::white);
    m_lblNote->setFont(systemFont(15));
    m_lblNote->setNumberOfLines(0);
    m_lblNote->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(m_lblNote);

    m_defaultTestView = new Button();
    m_defaultTestView->setName(QStringLiteral("defaultTestView"));
    // The normal and highlighted backgrounds are the same square with a corner radius of half its
    // side, differing only in colour.
    const QSizeF size(kTestSide, kTestSide);
    m_defaultTestView->setBackgroundImage(QPixmap::fromImage(cx_imageWithColor(kTestNormal, size, kTestCorner)), ControlState::Normal);
    m_defaultTestView->setBackgroundImage(QPixmap::fromImage(cx_imageWithColor(kTestHighlighted, size, kTestCorner)),
                                          ControlState::Highlighted);
    // A hold that was recognised ends without a tap: letting go answers the run, it sends
    // nothing more. Each new touch starts out as a tap again.
    m_defaultTestView->addTarget(ControlEvent::TouchDown, [this](Control*) { m_holdEndsTouch = false; });
    m_defaultTestView->addTarget(ControlEvent::TouchUpInside, [this](Control*) {
        if (std::exchange(m_holdEndsTouch, false))
            return;
        testButtonDidClick();
    });
    view()->addSubview(m_defaultTestView);

    m_longPressGesture = new LongPressGestureRecognizer([this](GestureRecognizer* recognizer) { longPress(recognizer); });
    m_longPressGesture->setMinimumPressDuration(kLongPressDuration);
    // The button still sees its own touches (a hold ends as a tap on it).
    m_longPressGesture->setCancelsTouchesInView(false);
    m_defaultTestView->addGestureRecognizer(m_longPressGesture);

    m_longPressTipLabel = new Label();
    m_longPressTipLabel->setName(QStringLiteral("longPressTipLabel"));
    m_longPressTipLabel->setTextColor(kDimmedWhite);
    m_longPressTipLabel->setFont(systemFont(13));
    m_longPressTipLabel->setNumberOfLines(0);
    m_longPressTipLabel->setTextAlignment(Qt::AlignCenter);
    m_longPressTipLabel->setText(localizedString(kLongPressTip));
    view()->addSubview(m_longPressTipLabel);

    m_contactButton = new Button();
    m_contactButton->setName(QStringLiteral("contactButton"));
    m_contactButton->setTitle(localizedString(kContactTitle));
    m_contactButton->titleLabel()->setNumberOfLines(2);
    m_contactButton->titleLabel()->setTextAlignment(Qt::AlignCenter);
    m_contactButton->titleLabel()->setFont(systemFont(14));
    m_contactButton->setTitleColor(kContactColor);
    m_contactButton->setBackgroundColor(QColor(255, 255, 255, 230));
    m_contactButton->setCornerRadius(8);
    // Shown only when there is nothing (more) to test: an empty list, or "没反应" on the last
    // candidate. synchCurrentDeviceTestDatas hides it again.
    m_contactButton->setHidden(true);
    m_contactButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { contactDidClick(); });
    view()->addSubview(m_contactButton);
}

void AddRDevicesViewController::buildAnswers()
{
    // Builds one hidden, pill-shaped answer button, with its corner radius half its height. filled
    // picks the highlighted fill with a title colour for bright fills; otherwise the button gets a
    // thin border and a white title.
    const auto answer = [this](const char* name, const char* title, bool filled) {
        auto* button = new Button();
        button->setName(QString::fromLatin1(name));
        button->setTitle(localizedString(title));
        button->setTitleColor(filled ? SystemColors::titleOnBrightFill() : QColor(Qt::white));
        button->titleLabel()->setFont(systemFont(16));
        button->setCornerRadius(kAnswerHeight / 2);
        if (filled) {
            button->setBackgroundColor(kTestHighlighted);
        } else {
            button->setBorderColor(kAnswerBorder);
            button->setBorderWidth(1);
        }
        button->setHidden(true);
        view()->addSubview(button);
        return button;
    };
    // "没反应" moves on to the next candidate; "有反应" saves the current one.
    m_btnNotMatchRemote = answer("btnNotMatchRemote", kNoMatch, false);
    m_btnNotMatchRemote->addTarget(ControlEvent::TouchUpInside, [this](Control*) { remoteMatchFalseClick(); });
    m_btnTrueMatchRemote = answer("btnTrueMatchRemote", kMatch, true);
    m_btnTrueMatchRemote->addTarget(ControlEvent::TouchUpInside, [this](Control*) { remoteMatchSuccessClick(); });
}

void AddRDevicesViewController::viewDidLayoutSubviews()
{
    CXBaseViewController::viewDidLayoutSubviews();
    // Layout reaches into the subviews built by loadView, so it runs only once the view exists.
    if (isViewLoaded())
        layoutViews();
}

// Stacks the views top to bottom from below the navigation bar. With a bar bottom of 64, the icon
// sits at y 80, the container at 140, the note at 224, the test button at 284 and the tip at 420.
// The answer buttons are pinned to the bottom edge instead.
void AddRDevicesViewController::layoutViews()
{
    const QRectF area = view()->bounds();
    const qreal w = area.width();
    NavigationController* navigation = navigationController();
    qreal y = (navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar()->frame().bottom() : 0) + 16;
    m_imgvDeviceIcon->setFrame(QRectF(kMargin, y, kIconSide, kIconSide));
    m_lblDeviceTypeName->setFrame(QRectF(kMargin + kIconSide + 12, y, w - 2 * kMargin - kIconSide - 12, kIconSide));
    y += kIconSide + 16;
    m_containerView->setFrame(QRectF(0, y, w, kContainerHeight));
    m_previousButton->setFrame(QRectF(8, (kContainerHeight - kArrowSide) / 2, kArrowSide, kArrowSide));
    m_nextButton->setFrame(QRectF(w - 8 - kArrowSide, (kContainerHeight - kArrowSide) / 2, kArrowSide, kArrowSide));
    m_lblSubDeviceName->setFrame(QRectF(8 + kArrowSide, 0, w - 2 * (8 + kArrowSide), kContainerHeight));
    y += kContainerHeight + 20;
    // The note wraps at its current width.
    m_lblNote->setPreferredMaxLayoutWidth(w - 2 * kMargin);
    m_lblNote->setFrame(QRectF(kMargin, y, w - 2 * kMargin, 44));
    y += 44 + 16;
    m_defaultTestView->setFrame(QRectF((w - kTestSide) / 2, y, kTestSide, kTestSide));
    // The feedback button overlaps the test button's area; the code shows it only where the test
    // view is hidden.
    const qreal contactTop = y + 10;
    y += kTestSide + 12;
    m_longPressTipLabel->setFrame(QRectF(kMargin, y, w - 2 * kMargin, 40));
    m_contactButton->setFrame(QRectF(kMargin * 2, contactTop, w - 4 * kMargin, 64));
    // The answers sit 24 points above the bottom and split the width in halves with margins; a
    // 375-wide view gives each answer a width of (375 - 60) / 2 = 157.5.
    const qreal answerTop = area.height() - 24 - kAnswerHeight;
    const qreal answerWidth = (w - 3 * kMargin) / 2;
    m_btnNotMatchRemote->setFrame(QRectF(kMargin, answerTop, answerWidth, kAnswerHeight));
    m_btnTrueMatchRemote->setFrame(QRectF(2 * kMargin + answerWidth, answerTop, answerWidth, kAnswerHeight));
}

// ---- Start and appearance

void AddRDevicesViewController::viewDidLoad()
{
    CXBaseViewController::viewDidLoad();
    // Fresh state for each load: the first candidate, no candidates yet, and an odd first tap, so
    // the first send tries the "_r" alternate code.
    m_currentSubDevicePage = 0;
    m_marrSubdevices.clear();
    m_isOddNumTap = true;
    m_autoSend = false;
    conventions().install(localizedString(kTitle));
    updateConnectState(RDConnectionManager::sharedManager().isConnected());
    // The test area stays hidden until a non-empty candidate list arrives.
    showTestView(false);
    const QString icon = deviceTypeIconForType(m_type);
    m_imgvDeviceIcon->setImage(icon.isEmpty() ? QPixmap() : QPixmap::fromImage(imageNamed(icon)));
    m_lblDeviceTypeName->setText(QStringLiteral("%1 %2").arg(m_brand.dis_name(), m_deviceTypeName));
    m_lblNote->setText(QString());
    layoutViews();
    requestDeviceInfo();
}

void AddRDevicesViewController::viewWillAppear(bool animated)
{
    WizardStep::viewWillAppear(animated);
    layoutViews();
}

void AddRDevicesViewController::viewDidDisappear(bool animated)
{
    WizardStep::viewDidDisappear(animated);
    // The run and the pending request end only when the screen has left the navigation stack, not
    // when another screen merely covers it.
    if (conventions().hasLeftStack()) {
        stopAutoSendTimer();
        CXRequestHelper::cancelRequest(m_request);
    }
}

// ---- Candidates

void AddRDevicesViewController::requestDeviceInfo()
{
    // The overlay stays up until handleCandidates replaces it with a message or hides it.
    CXHudView::sharedHud().showLoadingView(localizedString(kLoading), view());
    m_marrSubdevices.clear();
    // The answer may come after the screen is gone; the QPointer turns such an answer into a
    // no-op.
    QPointer<AddRDevicesViewController> self(this);
    m_request = CXRequestHelper::requestHelper().requestDeviceModelWithBrandID(
        int(m_brand.bid()), m_type, [self](const QJsonValue& answer, const std::optional<HTTPError>&) {
            if (self)
                self->handleCandidates(answer);
        });
}

void AddRDevicesViewController::handleCandidates(const QJsonValue& answer)
{
    touchesPass();
    // A missing list, meaning an unreadable or failed answer, and an empty list are told apart:
    // the first disables the arrows, and the second offers feedback.
    const std::optional<QList<RemoteCandidate>> candidates = RemoteCandidate::listFrom(answer);
    if (!candidates) {
        // A failed request lands here too; the info message replaces the loading overlay.
        CXHudView::showMessage(localizedString(kNoBrandData));
        // Disabling the container blocks the arrow buttons, since no candidate exists to move
        // between.
        m_containerView->setUserInteractionEnabled(false);
        return;
    }
    if (candidates->isEmpty()) {
        CXHudView::showMessage(localizedString(kNoCandidates));
        m_contactButton->setHidden(false);
        return;
    }
    m_marrSubdevices = *candidates;
    m_currentSubDevicePage = 0;
    synchCurrentDeviceTestDatas();
    // Only this successful branch hides the loading view explicitly; the other branches replace it
    // with a message.
    CXHudView::sharedHud().hideLoadingViewInView(view());
}

RemoteCandidate AddRDevicesViewController::currentCandidate() const
{
    // An out-of-range page yields a default candidate. Its test keys are empty, so a test on it
    // reports "没有数据" instead of sending.
    if (m_currentSubDevicePage < 0 || m_currentSubDevicePage >= m_marrSubdevices.size())
        return {};
    return m_marrSubdevices.at(m_currentSubDevicePage);
}

void AddRDevicesViewController::synchCurrentDeviceTestDatas()
{
    if (m_marrSubdevices.isEmpty())
        return;
    QString model = currentCandidate().model();
    if (model.isEmpty())
        model = localizedString(kUnknown);
    m_lblSubDeviceName->setText(localizedString(kCounterFormat).arg(m_currentSubDevicePage + 1).arg(m_marrSubdevices.size()).arg(model));
    m_contactButton->setHidden(true);
    showTestView(true);
    showAnswerButtons(false);
    // Re-enables the test button and clears any answers, so each newly shown candidate starts
    // unanswered.
    m_defaultTestView->setUserInteractionEnabled(true);
    updateNoteLabel();
}

QVariantMap AddRDevicesViewController::testEntry() const
{
    // Only the first test key decides the picture, the name and the tips of a candidate's test.
    const QStringList keys = currentCandidate().testKeys();
    if (keys.isEmpty())
        return {};
    return RDRemoteDataManager::sharedInstance().getTestViewDatasForKey(keys.first());
}

QString AddRDevicesViewController::formatTip(const QVariantMap& entry, const char* key) const
{
    const QString format = entry.value(QString::fromLatin1(key)).toString();
    // Replaces every "%@" in the stored tip with the device type name. A missing key gives an
    // empty tip, which callers then ignore.
    return format.isEmpty() ? QString() : QString(format).replace(QStringLiteral("%@"), m_deviceTypeName);
}

void AddRDevicesViewController::updateNoteLabel()
{
    const QVariantMap entry = testEntry();
    // Without test data, the note keeps its previous text.
    if (entry.isEmpty())
        return;
    m_lblNote->setText(localizedString(kNoteFormat).arg(m_deviceTypeName, entry.value(QStringLiteral("name")).toString()));
    const QString image = entry.value(QStringLiteral("image")).toString();
    if (!image.isEmpty())
        m_defaultTestView->setImage(QPixmap::fromImage(imageNamed(image)), ControlState::Normal);
}

// Looks up the exact key first; for a suffixed key with no code, it falls back to the plain key.
// For example, if "power_r" is missing, "power" is used. The result is empty when neither key
// exists.
QString AddRDevicesViewController::lookupCode(const QString& key) const
{
    const RemoteCandidate candidate = currentCandidate();
    std::optional<QString> code = candidate.code(key);
    const QString suffix = QString::fromLatin1(kRemoteSuffix);
    if (!code && key.endsWith(suffix))
        code = candidate.code(key.chopped(suffix.size()));
    return code.value_or(QString());
}

// Odd taps prefer the alternate code. "power" is sent as "power_r" when that exists and as "power"
// otherwise. Even taps, and keys that already end in "_r", use the key as given.
QString AddRDevicesViewController::remoteDatasForkey(const QString& key) const
{
    const QString suffix = QString::fromLatin1(kRemoteSuffix);
    if (m_isOddNumTap && !key.endsWith(suffix)) {
        const QString alternate = lookupCode(key + suffix);
        if (!alternate.isEmpty())
            return alternate;
    }
    return lookupCode(key);
}

// ---- Testing

void AddRDevicesViewController::testButtonDidClick()
{
    // Testing hides the long-press hint until an arrow is used again.
    m_longPressTipLabel->setHidden(true);
    const QVariantMap entry = testEntry();
    if (entry.isEmpty()) {
        CXHudView::showMessage(localizedString(kNoTestData));
        return;
    }
    RDConnectionManager& manager = RDConnectionManager::sharedManager();
    // No accessory chosen: the chooser comes (to pick the kind plugged in, or to show how to plug
    // one in), as for any key sent without one; nothing is sent, so nothing can be answered.
    if (!manager.isConnected()) {
        // Returns before the run bookkeeping below, so a run tick without an accessory records
        // nothing and its release asks nothing.
        manager.showDeviceSelector(ChooserMode::Help);
        return;
    }
    if (const QString tip = formatTip(entry, "tips_clicked"); !tip.isEmpty())
        m_lblNote->setText(tip);
    // A run remembers which page its latest code went out for; askAboutTheRun returns to that
    // page.
    if (m_autoSend) {
        m_runTestedPage = m_currentSubDevicePage;
        m_runOutcome = RunOutcome::Pending;
    }

    QPointer<AddRDevicesViewController> self(this);
    // The engine reports a playback that failed to start from its audio queue: the screen is
    // touched on the main thread only.
    // A test of the automatic run never offers the answers, even when its outcome arrives
    // after the run ended.
    const bool automatic = m_autoSend;
    const RDSendCompletion completion = [self, automatic](bool success, const QString& message) {
        Scheduler::instance().runOnMain([self, success, message, automatic] {
            if (self)
                self->didSend(success, message, automatic);
        });
    };
    const QStringList keys = currentCandidate().testKeys();
    // Air conditioners send up to their first two test codes as one batch, with kAirConditionerGap
    // between them.
    if (m_type == kAirConditioner && keys.size() > 1) {
        // Only codes that exist go into the batch; with none, the one empty code lets the
        // manager say that there is no code to send.
        QStringList codes;
        for (const QString& key : keys.mid(0, 2)) {
            if (const QString code = remoteDatasForkey(key); !code.isEmpty())
                codes.append(code);
        }
        if (codes.isEmpty())
            manager.sendCMD(QString(), completion);
        else
            manager.sendMultiCMD(codes, kAirConditionerGap, completion);
    } else {
        // The entry check above already needed a first test key, so value(0) names a real key
        // here.
        manager.sendCMD(remoteDatasForkey(keys.value(0)), completion);
    }
}

void AddRDevicesViewController::didSend(bool success, const QString& message, bool automatic)
{
    // Flips after every completed send, failed or not, so the alternate and plain codes take turns
    // on successive tests.
    m_isOddNumTap = !m_isOddNumTap;
    if (!success)
        CXHudView::showMessage(message);
    // Whether the appliance reacted can only be asked after a code went out: a remote nobody
    // tested must not be saved by a "有反应".
    if (!automatic) {
        // A manual tap made during a running hold does not offer answers; the run's own question
        // comes when it ends.
        if (success && !m_autoSend)
            showAnswerButtons(true);
        return;
    }
    // The automatic run asks only once it is over, about its last code: a later outcome is
    // the one still awaited when the run ended.
    if (m_runOutcome != RunOutcome::Pending)
        return;
    // For example, a release during a send sets m_askWhenSent; when the send then succeeds, the
    // answers appear and the flag clears.
    m_runOutcome = success ? RunOutcome::Sent : RunOutcome::Failed;
    if (success && m_askWhenSent)
        showAnswerButtons(true);
    m_askWhenSent = false;
}

void AddRDevicesViewController::longPress(GestureRecognizer* recognizer)
{
    // Began and Changed keep the run going; every other state, including the cancel that
    // nextSubDevice forces, ends it.
    const GestureRecognizer::State state = recognizer->state();
    if (state == GestureRecognizer::State::Began || state == GestureRecognizer::State::Changed) {
        if (state == GestureRecognizer::State::Began) {
            // Started anew for each hold. m_holdEndsTouch makes the button's following
            // TouchUpInside a no-op, and the run's bookkeeping is cleared.
            m_holdEndsTouch = true;
            m_runTicked = false;
            m_runTestedPage = -1;
            m_runOutcome = RunOutcome::None;
            m_askWhenSent = false;
        }
        // A single repeating timer per run: later Changed events reuse it instead of stacking
        // ticks.
        if (!m_autoSendTestKeyTimer) {
            QPointer<AddRDevicesViewController> self(this);
            m_autoSendTestKeyTimer = Scheduler::instance().every(kAutoSendInterval, [self] {
                if (self)
                    self->autoSendTestKey();
            });
        }
        m_autoSend = true;
        if (const QString tip = formatTip(testEntry(), "tips_longPressed"); !tip.isEmpty())
            m_longPressTipLabel->setText(tip);
        return;
    }
    // Read before clearing, so only a hold that actually ran asks about its last code.
    const bool wasRunning = m_autoSend;
    stopAutoSendTimer();
    m_autoSend = false;
    m_longPressTipLabel->setText(localizedString(kLongPressTip));
    if (wasRunning)
        askAboutTheRun();
}

void AddRDevicesViewController::askAboutTheRun()
{
    // Letting go is the user's "this one": the question is about the candidate whose code went
    // out last, never one the run had not reached. A run that sent nothing asks nothing.
    if (m_runTestedPage < 0 || m_runTestedPage >= m_marrSubdevices.size())
        return;
    // The run may have shown the next candidate already; the screen goes back to the one whose
    // code went out.
    if (m_runTestedPage != m_currentSubDevicePage) {
        m_currentSubDevicePage = m_runTestedPage;
        synchCurrentDeviceTestDatas();
    }
    if (m_runOutcome == RunOutcome::Sent)
        showAnswerButtons(true);
    else if (m_runOutcome == RunOutcome::Pending)
        m_askWhenSent = true;
}

// Zeroing the handle lets longPress start a new timer on the next hold.
void AddRDevicesViewController::stopAutoSendTimer()
{
    if (m_autoSendTestKeyTimer)
        Scheduler::instance().cancel(m_autoSendTestKeyTimer);
    m_autoSendTestKeyTimer = 0;
}

// With 3 candidates and the run starting on page 0, tick 1 tests page 0, tick 2 moves to page 1
// and tests it, and tick 3 moves to page 2, tests it and ends the run.
void AddRDevicesViewController::autoSendTestKey()
{
    // A tick that arrives after the run stopped, or before candidates exist, does nothing.
    if (!m_autoSend || m_marrSubdevices.isEmpty())
        return;
    // The screen shows the candidate whose code is out until the next tick, so that letting go
    // when the appliance reacts answers for that one; the run moves on before it sends again.
    if (m_runTicked && m_currentSubDevicePage + 1 < m_marrSubdevices.size()) {
        ++m_currentSubDevicePage;
        synchCurrentDeviceTestDatas();
    }
    m_runTicked = true;
    testButtonDidClick();
    // Once the last candidate was tested the run ends by itself and asks about it.
    if (m_currentSubDevicePage + 1 >= m_marrSubdevices.size())
        nextSubDevice(nullptr);
}

void AddRDevicesViewController::showTestView(bool show)
{
    m_defaultTestView->setHidden(!show);
    m_lblNote->setHidden(!show);
    m_longPressTipLabel->setHidden(!show);
}

void AddRDevicesViewController::showAnswerButtons(bool show)
{
    m_btnTrueMatchRemote->setHidden(!show);
    m_btnNotMatchRemote->setHidden(!show);
}

// ---- Moving between candidates

void AddRDevicesViewController::nextSubDevice(Button* sender)
{
    if (m_marrSubdevices.isEmpty())
        return;
    if (m_currentSubDevicePage + 1 < m_marrSubdevices.size()) {
        ++m_currentSubDevicePage;
        synchCurrentDeviceTestDatas();
        return;
    }
    // Only an arrow tap wraps from the last candidate back to the first.
    if (sender) {
        m_currentSubDevicePage = 0;
        showTestView(true);
        synchCurrentDeviceTestDatas();
    } else if (m_autoSend) {
        // Switching the recogniser off and on ends the hold as cancelled, which stops the run.
        m_longPressGesture->setEnabled(false);
        m_longPressGesture->setEnabled(true);
    } else {
        showTestView(false);
        m_contactButton->setHidden(false);
    }
}

void AddRDevicesViewController::previousSubDevice()
{
    if (m_marrSubdevices.isEmpty())
        return;
    // Going back from the first candidate wraps to the last; with 4 candidates, page 0 goes to
    // page 3.
    m_currentSubDevicePage = m_currentSubDevicePage == 0 ? int(m_marrSubdevices.size()) - 1 : m_currentSubDevicePage - 1;
    synchCurrentDeviceTestDatas();
}

void AddRDevicesViewController::nextOrPreviousDevices(Button* sender)
{
    // A null sender and tag 0 both mean going back.
    if (sender && sender->tag() != 0)
        nextSubDevice(sender);
    else
        previousSubDevice();
    // Moving between candidates brings back the long-press hint that a test hid.
    m_longPressTipLabel->setHidden(false);
}

// ---- Answers

void AddRDevicesViewController::remoteMatchFalseClick()
{
    showAnswerButtons(false);
    // Passing no sender keeps the last candidate from wrapping; see nextSubDevice.
    nextSubDevice(nullptr);
}

void AddRDevicesViewController::remoteMatchSuccessClick()
{
    showAnswerButtons(false);
    CXHudView::sharedHud().showLoadingView(localizedString(kLoading), view());
    // The current candidate's id names the remote that the server answers with in full.
    const QString rid = currentCandidate().rid();
    QPointer<AddRDevicesViewController> self(this);
    m_request = CXRequestHelper::requestHelper().requestDeviceModelWithRemoteID(
        rid, [self](const QJsonValue& answer, const std::optional<HTTPError>&) {
            // Only an object answer is saved. Any other answer, including a failed request, leaves
            // remote null.
            const std::shared_ptr<RemoteDevice> remote = answer.isObject() ? RemoteDevice::saveRemoteDeviceWithDictionary(answer) : nullptr;
            // The overlay always ends: nothing saved is a failure the user sees.
            touchesPass();
            if (!remote) {
                CXHudView::showErrorMessage(localizedString(kLoadFailed));
                return;
            }
            // With a create completion set, the saved remote goes to it, and the loading view is
            // left to that caller; without one, this screen ends the overlay and reports success.
            const RDCreateManager::Completion completion = RDCreateManager::sharedManager().completion();
            if (completion) {
                completion({remote}, QString());
            } else {
                // The screen may be gone by now; a null view is passed in that case.
                CXHudView::sharedHud().hideLoadingViewInView(self ? self->view() : nullptr);
                CXHudView::showSuccessMessage(localizedString(kCreated));
            }
        });
}

// ---- Pages and leaving

void AddRDevicesViewController::contactDidClick()
{
    // Opens the feedback help page in the wizard's browser.
    conventions().pushBrowser(WizardStepConventions::helpPageUrl(QString::fromLatin1(WizardStepConventions::kFeedbackPage)));
}

void AddRDevicesViewController::backStep()
{
    // The auto-send timer stops before popping, so no tick fires while the screen leaves.
    stopAutoSendTimer();
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void AddRDevicesViewController::exit()
{
    // Same as backStep, but it returns to the navigation root instead of the previous screen.
    stopAutoSendTimer();
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}
