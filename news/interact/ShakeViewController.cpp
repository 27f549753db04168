/*
 * Builds the whole shake screen in code: a clipped picture area split into two image halves over a
 * darker result ground, a state label, two mode buttons, a hidden try-again button, a history
 * table and the screen's own top bar. A shake reported by the motion source runs animate,
 * openHalves, closeHalves and afterClosing in turn, each later step started by the previous
 * animation's completion and checked against m_phase. afterClosing then either listens for the TV
 * programme, or, in interactions mode, asks the server for the interaction list when the last
 * request is older than the interval and opens the first dynamic interaction from the database.
 * m_isRecording stays set from the shake until that answer arrives, so no second shake starts
 * meanwhile. The history table lists the interactions opened so far and opens one when tapped.
 */
#include "news/interact/ShakeViewController.h"

#include "kit/AlertViewCompatibility.h"
#include "kit/HudView.h"
#include "kit/ImageUtils.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"
#include "data/records/JsonLenient.h"
#include "engine/SoundRemotePlayer.h"
#include "news/interact/InteractionShowViewController.h"
#include "news/interact/InteractivePGMViewController.h"
#include "news/interact/ProgramInteractionView.h"
#include "platform/audio/RecordedClipListener.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MotionSource.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QVariant>

#include <cmath>
#include <cstdlib>

namespace {

constexpr auto kCellIdentifier = "InteractHostoryList";
constexpr auto kBorderImage = "shake_border";
constexpr auto kAboveImage = "shake_above";
constexpr auto kUnderImage = "shake_under";
constexpr auto kBackImage = "btn_back_arrow";
constexpr auto kSoundImage = "btn_shake_sound";
constexpr auto kMutedImage = "btn_shake_muted";
constexpr auto kMoreImage = "icon_interactive";
constexpr auto kInteractionsTitle = "摇活动";
constexpr auto kTvTitle = "摇电视";
constexpr auto kOk = "确定";
constexpr auto kHistoryFont = "HelveticaNeue-Thin";
constexpr qreal kHistoryFontSize = 14;
constexpr qreal kRowHeight = 44;
// The picture takes this share of the screen height; the mode buttons and the history follow.
constexpr qreal kAreaShare = 0.46;
constexpr qreal kModeHeight = 44;
constexpr qreal kStateHeight = 30;
// Used only when the border picture cannot be loaded.
constexpr qreal kBorderHeight = 6;
const QColor kBackground(0x29, 0x2c, 0x33);
const QColor kResultBackground(0x1d, 0x20, 0x25);
const QColor kSelectedMode(0x4c, 0xd9, 0x64);
// The bar's icons are white on its dark ground.
const QColor kBarIconColor(Qt::white);
constexpr int kMoreIconSide = 24;
constexpr qreal kTryAgainWidth = 120;
constexpr qreal kTryAgainHeight = 36;
constexpr qreal kTryAgainGap = 12;
constexpr qreal kTryAgainFontSize = 15;

// The picture in one colour where it is drawn: the tab bar's blue icon made readable on a dark bar.
QPixmap tinted(const QPixmap& picture, const QColor& color)
{
    QPixmap result(picture.size());
    // Copying the pixel ratio keeps the tinted result the same logical size as the picture.
    result.setDevicePixelRatio(picture.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, picture);
    // SourceIn keeps only the pixels the picture drew and gives them the fill colour, so the shape
    // stays and only its colour changes.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), picture.size()), color);
    return result;
}

} // namespace

ShakeViewController::ShakeViewController(QObject* parent)
    : BaseViewController(parent)
{
    setObjectName(QString::fromLatin1(kNibName));
}

ShakeViewController::~ShakeViewController()
{
    // Also resigned here, not only in viewWillDisappear, so destruction while still responding to
    // motion is covered.
    MotionSource::instance().resignFirstResponder(this);
}

View* ShakeViewController::aboveView() const
{
    return m_aboveView;
}

View* ShakeViewController::underView() const
{
    return m_underView;
}

void ShakeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The flags are reset on every load, whatever they held before.
    m_isRecording = false;
    m_isSpeakerOn = true;
    m_isShaking = false;
    m_selectedType = ShakeType::Interactions;

    View* root = view();
    root->setBackgroundColor(kBackground);
    const qreal width = root->bounds().width();
    const qreal height = root->bounds().height();

    // Example: a 640-point-high root gives round(294.4) = 294 points of picture, so each half
    // below is 147 high.
    const qreal areaHeight = std::round(height * kAreaShare);
    m_shakeArea = new View(QRectF(0, ScreenMetrics::kTopViewHeight, width, areaHeight));
    m_shakeArea->setName(QStringLiteral("shakeArea"));
    // Clipping keeps the halves from drawing over the label and buttons while they are moved
    // apart.
    m_shakeArea->setClipsToBounds(true);
    root->addSubview(m_shakeArea);

    // The result ground lies under both halves and shows in the gap when they part.
    m_resultBgView = new View(QRectF(0, 0, width, areaHeight));
    m_resultBgView->setName(QStringLiteral("resultBgVie"));
    m_resultBgView->setBackgroundColor(kResultBackground);
    m_shakeArea->addSubview(m_resultBgView);

    const qreal half = areaHeight / 2;
    m_aboveView = new ImageView(QRectF(0, 0, width, half));
    m_aboveView->setName(QStringLiteral("aboveView"));
    m_aboveView->setBackgroundColor(kBackground);
    m_aboveView->setImageNamed(QString::fromLatin1(kAboveImage));
    m_aboveView->setContentMode(ContentMode::ScaleAspectFit);
    m_shakeArea->addSubview(m_aboveView);

    m_underView = new ImageView(QRectF(0, half, width, half));
    m_underView->setName(QStringLiteral("underView"));
    m_underView->setBackgroundColor(kBackground);
    m_underView->setImageNamed(QString::fromLatin1(kUnderImage));
    m_underView->setContentMode(ContentMode::ScaleAspectFit);
    m_shakeArea->addSubview(m_underView);

    // y is a running cursor down the screen, starting under the picture.
    qreal y = ScreenMetrics::kTopViewHeight + areaHeight;
    m_lblState = new Label(QRectF(0, y, width, kStateHeight));
    m_lblState->setName(QStringLiteral("lblState"));
    m_lblState->setTextColor(Qt::white);
    m_lblState->setTextAlignment(Qt::AlignCenter);
    // Stays hidden until a TV listening reports what it heard.
    m_lblState->setHidden(true);
    root->addSubview(m_lblState);
    y += kStateHeight;

    // Under the mode buttons, over the start of the history.
    m_btnTryAgain = new Button(QRectF((width - kTryAgainWidth) / 2, y + kModeHeight + kTryAgainGap, kTryAgainWidth, kTryAgainHeight));
    m_btnTryAgain->setName(QStringLiteral("btnTryAgain"));
    m_btnTryAgain->setTitle(localizedString(kTryAgain));
    m_btnTryAgain->setTitleColor(Qt::white);
    m_btnTryAgain->titleLabel()->setFont(systemFont(kTryAgainFontSize));
    m_btnTryAgain->setBackgroundColor(kResultBackground);
    m_btnTryAgain->setBorderWidth(1);
    m_btnTryAgain->setBorderColor(kSelectedMode);
    m_btnTryAgain->setCornerRadius(kTryAgainHeight / 2);
    m_btnTryAgain->setHidden(true);
    // tryListeningAgain ignores the tap outside TV mode or while a listening runs.
    m_btnTryAgain->addTarget(ControlEvent::TouchUpInside, [this](Control*) { tryListeningAgain(); });
    root->addSubview(m_btnTryAgain);

    const qreal modeWidth = width / 2;
    // The two modes share the width equally; interactions starts selected, matching
    // m_selectedType.
    m_btnInteraction = new Button(QRectF(0, y, modeWidth, kModeHeight));
    m_btnInteraction->setName(QStringLiteral("btnInteraction"));
    m_btnInteraction->setTitle(localizedString(kInteractionsTitle));
    m_btnInteraction->setTitleColor(Qt::white);
    m_btnInteraction->setTitleColor(kSelectedMode, ControlState::Selected);
    m_btnInteraction->setSelected(true);
    m_btnInteraction->addTarget(ControlEvent::TouchUpInside, [this](Control*) { selectedShakeInteractions(); });
    root->addSubview(m_btnInteraction);

    m_btnTV = new Button(QRectF(modeWidth, y, modeWidth, kModeHeight));
    m_btnTV->setName(QStringLiteral("btnTV"));
    m_btnTV->setTitle(localizedString(kTvTitle));
    m_btnTV->setTitleColor(Qt::white);
    m_btnTV->setTitleColor(kSelectedMode, ControlState::Selected);
    m_btnTV->addTarget(ControlEvent::TouchUpInside, [this](Control*) { selectedShakeTV(); });
    root->addSubview(m_btnTV);
    y += kModeHeight;

    // The table fills what is left; the height is clamped at zero when the content above already
    // reaches the bottom.
    m_tableView = new TableView(QRectF(0, y, width, std::max<qreal>(0, height - y)));
    m_tableView->setName(QStringLiteral("tableView"));
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    root->addSubview(m_tableView);

    buildBar(root);
}

void ShakeViewController::buildBar(View* root)
{
    const qreal width = root->bounds().width();
    // Two bar-height slots are kept free at each side of the title. Example: width 360 and bar
    // height 44 give a title at x 88, 184 wide.
    auto* title = new Label(QRectF(ScreenMetrics::kNavigationBarHeight * 2, ScreenMetrics::kStatusBarHeight, width - ScreenMetrics::kNavigationBarHeight * 4, ScreenMetrics::kNavigationBarHeight));
    title->setText(localizedString(kQuizTitle));
    title->setTextColor(Qt::white);
    title->setTextAlignment(Qt::AlignCenter);
    root->addSubview(title);

    m_btnBack = new Button(QRectF(BaseViewController::kBackButtonLeading, ScreenMetrics::kStatusBarHeight, ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kNavigationBarHeight));
    m_btnBack->setName(QStringLiteral("btnBack"));
    m_btnBack->setImage(ImageView::imageNamed(QString::fromLatin1(kBackImage)));
    m_btnBack->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    root->addSubview(m_btnBack);

    m_btnSound = new Button(QRectF(width - ScreenMetrics::kNavigationBarHeight * 2, ScreenMetrics::kStatusBarHeight, ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kNavigationBarHeight));
    m_btnSound->setName(QStringLiteral("btnSound"));
    m_btnSound->setImage(ImageView::imageNamed(QString::fromLatin1(kSoundImage)));
    // The selected state shows the muted picture; shakeSoundControl flips the selection.
    m_btnSound->setImage(ImageView::imageNamed(QString::fromLatin1(kMutedImage)), ControlState::Selected);
    m_btnSound->addTarget(ControlEvent::TouchUpInside, [this](Control*) { shakeSoundControl(); });
    root->addSubview(m_btnSound);

    m_btnMore = new Button(QRectF(width - ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kStatusBarHeight, ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kNavigationBarHeight));
    m_btnMore->setName(QStringLiteral("btnMore"));
    // The icon is 24 points on the bar, whatever the picture's pixel ratio.
    m_btnMore->setImage(tinted(pictureFittedTo(ImageView::imageNamed(QString::fromLatin1(kMoreImage)), kMoreIconSide), kBarIconColor));
    m_btnMore->addTarget(ControlEvent::TouchUpInside, [this](Control*) { moreAction(); });
    root->addSubview(m_btnMore);
}

void ShakeViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The screen's own dark bar is its only one.
    m_barHider.hide(this, animated);
    // Reloading on every appearance brings in rows opened from a pushed quiz screen when the user
    // comes back.
    reloadHistory();
}

void ShakeViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Shakes are taken only while the screen is on view.
    MotionSource::instance().becomeFirstResponder(this);
}

void ShakeViewController::viewWillDisappear(bool animated)
{
    MotionSource::instance().resignFirstResponder(this);
    BaseViewController::viewWillDisappear(animated);
    // Puts back the bar hidden in viewWillAppear.
    m_barHider.restore(this, animated);
}

void ShakeViewController::reloadHistory()
{
    // The table is hidden while there is no history.
    m_marrInteracts = DBHelper::instance().historyRecordInteracts();
    if (m_tableView) {
        m_tableView->setHidden(m_marrInteracts.isEmpty());
        m_tableView->reloadData();
    }
}

// --- Buttons ---------------------------------------------------------------------------------

void ShakeViewController::selectedShakeInteractions()
{
    // Tapping the mode already selected changes nothing, so a shown result stays.
    if (m_btnInteraction->isSelected())
        return;
    m_btnInteraction->setSelected(true);
    m_btnTV->setSelected(false);
    m_selectedType = ShakeType::Interactions;
    // What the TV mode heard is no answer to a shake for interactions.
    m_lblState->setHidden(true);
    m_btnTryAgain->setHidden(true);
}

void ShakeViewController::selectedShakeTV()
{
    if (m_btnTV->isSelected())
        return;
    m_btnTV->setSelected(true);
    m_lblState->setHidden(true);
    m_btnTryAgain->setHidden(true);
    m_btnInteraction->setSelected(false);
    m_selectedType = ShakeType::TV;
}

void ShakeViewController::shakeSoundControl()
{
    // Selected means muted.
    const bool mute = !m_btnSound->isSelected();
    m_btnSound->setSelected(mute);
    // The speaker flag is only read when the next opening starts its sound.
    m_isSpeakerOn = !mute;
}

void ShakeViewController::moreAction()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Without a navigation controller nothing is pushed.
    auto* more = new InteractivePGMViewController;
    more->view()->setBackgroundColor(Qt::white);
    navigation->pushViewController(more, true);
}

void ShakeViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// --- Shake -----------------------------------------------------------------------------------

void ShakeViewController::motionBegan(MotionSubtype motion)
{
    // Non-shake motions are ignored, as are shakes while an earlier round waits for its answer
    // (m_isRecording) or while the same shake goes on (m_isShaking, cleared in motionEnded).
    if (motion != MotionSubtype::Shake || m_isRecording || m_isShaking)
        return;
    m_isShaking = true;
    // The previous round's result is cleared before a new one starts.
    m_lblState->setHidden(true);
    m_btnTryAgain->setHidden(true);
    m_isRecording = true;
    animate();
}

void ShakeViewController::motionEnded(MotionSubtype motion)
{
    if (motion == MotionSubtype::Shake)
        m_isShaking = false;
}

void ShakeViewController::animate()
{
    const qreal width = m_aboveView->frame().width();
    const QPixmap border = ImageView::imageNamed(QString::fromLatin1(kBorderImage));
    // The line height is the picture's logical height: a 12-pixel picture at ratio 2 gives 6
    // points.
    const qreal borderHeight = border.isNull() ? kBorderHeight : border.height() / border.devicePixelRatio();
    // The upper line sits on the bottom edge of the upper half (reaching 4 points past it), the
    // lower one on the top edge of the lower half; they move with the halves and are removed in
    // closeHalves.
    auto* aboveBorder = new ImageView(QRectF(0, m_aboveView->frame().height() - borderHeight + 4, width, borderHeight));
    auto* underBorder = new ImageView(QRectF(0, -1, width, borderHeight));
    for (ImageView* line : {aboveBorder, underBorder}) {
        line->setName(QString::fromLatin1(kBorderImage));
        line->setImage(border);
        line->setContentMode(ContentMode::ScaleToFill);
    }
    m_aboveView->addSubview(aboveBorder);
    m_underView->addSubview(underBorder);
    openHalves();
}

void ShakeViewController::openHalves()
{
    // At least 1, so the divisions below never divide by zero.
    const qreal screenHeight = std::max<qreal>(1, view()->bounds().height());
    const QRectF bg = m_resultBgView->frame();
    QRectF above = m_aboveView->frame();
    QRectF under = m_underView->frame();
    // The halves part until only a sliver of each stays in the picture.
    above.moveTop(bg.top() + 7680.0 / screenHeight - above.height());
    // Example: a 640-point screen, ground top 0 and 147-point halves: the upper half moves to 12 -
    // 147 = -135, leaving 12 points showing; the lower one to 294 - 27 = 267, leaving 27.
    under.moveTop(bg.top() + bg.height() - 17280.0 / screenHeight);
    // The completion holds only a guarded pointer, so it does nothing once the controller is gone.
    QPointer<ShakeViewController> self(this);
    // Set before the animation, so only the first completion of this opening moves the shake on to
    // closing.
    m_phase = HalvesPhase::Opening;
    View::animate(kHalfDuration, [&] {
        m_aboveView->setFrame(above);
        m_underView->setFrame(under);
    }, [self](bool) {
        if (self && self->m_phase == HalvesPhase::Opening) {
            self->m_phase = HalvesPhase::Closing;
            self->closeHalves();
        }
    });
    // The sound plays alongside the opening, not after it.
    if (m_isSpeakerOn)
        SoundRemotePlayer::sharedInstance().playAudioSoundWithLocalFile(QString::fromLatin1(kSound));
}

void ShakeViewController::closeHalves()
{
    // Every subview of each half is removed, which takes away the border lines animate added.
    for (View* half : {static_cast<View*>(m_aboveView.data()), static_cast<View*>(m_underView.data())}) {
        for (View* sub : half->subviews()) {
            sub->removeFromSuperview();
            sub->deleteLater();
        }
    }
    QRectF above = m_aboveView->frame();
    QRectF under = m_underView->frame();
    // Back to the resting layout: upper half at the top, lower half right under it.
    above.moveTop(0);
    under.moveTop(above.height());
    QPointer<ShakeViewController> self(this);
    View::animate(kHalfDuration, [&] {
        m_aboveView->setFrame(above);
        m_underView->setFrame(under);
    }, [self](bool) {
        // As in openHalves, only the first completion of the closing leads to afterClosing, which
        // resets the phase to idle.
        if (self && self->m_phase == HalvesPhase::Closing) {
            self->m_phase = HalvesPhase::Idle;
            self->afterClosing();
        }
    });
}

void ShakeViewController::afterClosing()
{
    // The overlay is hidden again by hideOverlay when the listener or the request answers, or at
    // once when stored rows are used.
    HudView::sharedHud().showLoadingView(QString(), view());
    if (m_selectedType == ShakeType::TV) {
        m_lblState->setText(localizedString(kRecognising));
        m_lblState->setHidden(false);
        listenToTv();
        return;
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // kMinTimeKey holds the time of the last list request, written in requestInteractList; an
    // invalid value means none was made.
    const QDateTime last = defaults.objectForKey(QString::fromLatin1(kMinTimeKey)).toDateTime();
    const QDateTime now = Scheduler::instance().currentDateTime();
    // The distance is taken either way, so a stored time in the future also counts. Example: a
    // request 30 s ago gives 30000 ms, not over 60000, so stored rows are used.
    if (!last.isValid() || std::abs(last.msecsTo(now)) > qint64(kRequestInterval * 1000)) {
        requestInteractList();
        return;
    }
    // The stored-row path answers at once, so the screen takes shakes again straight away.
    m_isRecording = false;
    hideOverlay();
    chooseInteraction();
}

void ShakeViewController::listenToTv()
{
    // The screen then takes shakes and its buttons again instead of staying behind the overlay.
    QPointer<ShakeViewController> self(this);
    // Only the success flag is used; the data and text the listener passes are ignored.
    RecordedClipListener::instance().listen([self](bool ok, const QByteArray&, const QString&) {
        if (!self)
            return;
        self->m_isRecording = false;
        self->hideOverlay();
        self->showHeard(ok);
    });
}

void ShakeViewController::tryListeningAgain()
{
    // Only in TV mode, and never while a listening or list request is still pending.
    if (m_isRecording || m_selectedType != ShakeType::TV)
        return;
    m_isRecording = true;
    m_btnTryAgain->setHidden(true);
    HudView::sharedHud().showLoadingView(QString(), view());
    m_lblState->setText(localizedString(kRecognising));
    m_lblState->setHidden(false);
    listenToTv();
}

void ShakeViewController::showHeard(bool listened)
{
    // A failed listening is shown as not recognised even when a channel is known.
    const QString heard = listened ? heardProgrammeText() : QString();
    m_lblState->setText(heard.isEmpty() ? localizedString(kNotRecognised) : heard);
    m_lblState->setHidden(false);
    // The try-again button appears only when nothing was named.
    m_btnTryAgain->setHidden(!heard.isEmpty());
    // The button overlaps the start of the history, so it is raised above the table.
    if (!m_btnTryAgain->isHidden())
        view()->bringSubviewToFront(m_btnTryAgain);
}

QString ShakeViewController::heardProgrammeText()
{
    // The programme heard is whatever the last recently opened channel shows; without a named
    // channel the text is empty.
    const ChannelPtr channel = DBHelper::instance().lastRecentChannel();
    if (!channel || channel->name().isEmpty())
        return QString();
    const QString programme = channel->curPGMName();
    // With no current programme, only the channel is named.
    if (programme.isEmpty())
        return localizedString(kHeardChannelFormat).arg(channel->name());
    // A name that carries its own title marks ("电视剧《父母爱情》") is not marked again.
    if (programme.contains(QChar(0x300A)))
        return localizedString(kHeardChannelFormat).arg(channel->name() + QLatin1Char(' ') + programme);
    // Example: channel "Channel A" showing "News" gives "听到的是：Channel A《News》".
    return localizedString(kHeardFormat).arg(channel->name(), programme);
}

void ShakeViewController::hideOverlay()
{
    HudView::sharedHud().hideLoadingViewInView(view());
}

void ShakeViewController::requestInteractList()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The time is stored before the request, so a failed or unanswered request still starts a new
    // interval.
    defaults.setObject(Scheduler::instance().currentDateTime(), QString::fromLatin1(kMinTimeKey));
    defaults.synchronize();
    QPointer<ShakeViewController> self(this);
    RequestHelper::shareRequestHelper().requestInteractList([self](const RequestAnswer& answer) {
        if (!self)
            return;
        self->m_isRecording = false;
        self->hideOverlay();
        // A non-array answer stores nothing and opens nothing; the overlay and recording flag are
        // already cleared.
        if (!answer.isArray())
            return;
        self->configerInteractListDatas(answer.array());
        self->chooseInteraction();
    });
}

void ShakeViewController::configerInteractListDatas(const QJsonArray& items)
{
    // An empty list keeps the current dynamic flags, so chooseInteraction still offers the rows
    // stored before.
    if (items.isEmpty())
        return;
    DBHelper& db = DBHelper::instance();
    // Every stored row is first marked not dynamic; rows named again below are marked back, so
    // only the latest list's rows stay dynamic.
    for (const InteractPtr& row : db.localAllInteractions())
        db.updateInteractDynamicState(row->proj_id(), false);
    // New rows are stamped a millisecond apart in list order, just before now, so the first of
    // a new list is offered first and an opening (stamped now) moves its row behind the others
    // even when the clock has not moved since.
    const QDateTime now = Scheduler::instance().currentDateTime();
    qint64 created = 0;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const qint64 projId = JsonLenient::int64Value(item.value(QLatin1String("proj_id")));
        // Without an id the item cannot be found again, nor told apart from other such items:
        // it would be stored empty and opened as the default quiz. Leave it out.
        if (projId == 0)
            continue;
        // An already stored row is only marked dynamic again; its title, address and time are
        // kept.
        if (InteractPtr found = db.interactWithInteractId(projId)) {
            db.updateInteractDynamicState(found->proj_id(), true);
            continue;
        }
        InteractPtr row = db.newInteract();
        if (!row)
            continue;
        row->setProj_id(QString::number(projId));
        row->setTitle(JsonLenient::textValue(item.value(QLatin1String("title"))));
        row->setUrl(JsonLenient::textValue(item.value(QLatin1String("url"))));
        // Example: three new items in a list of three are stamped now - 3 ms, now - 2 ms and now -
        // 1 ms in list order.
        row->setUpdateTime(now.addMSecs(created++ - items.size()));
        row->setIsDynamic(true);
        db.saveNewInteract();
    }
}

void ShakeViewController::chooseInteraction()
{
    // The first row dynamicInteracts returns is the one opened.
    const QList<InteractPtr> rows = DBHelper::instance().dynamicInteracts();
    if (rows.isEmpty()) {
        // No dynamic row means an alert with only the OK button.
        AlertViewCompatibility::instance().showSimpleAlertInViewController(this, QString(), localizedString(kNoInteraction),
                                                                           localizedString(kOk), QString(), {});
        return;
    }
    const InteractPtr first = rows.first();
    // Recording the opening restamps the row, which moves it behind the others for the next shake.
    DBHelper::instance().updateInteract(first->proj_id());
    showInteractionView(first->url());
}

void ShakeViewController::showInteractionView(const QString& url)
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // The quiz screen gets the row's address and the screen's quiz title.
    auto* quiz = new InteractionShowViewController(url);
    quiz->setTitle(localizedString(kQuizTitle));
    navigation->pushViewController(quiz, true);
}

// --- History table ---------------------------------------------------------------------------

int ShakeViewController::numberOfRows(TableView*, int)
{
    return int(m_marrInteracts.size());
}

TableViewCell* ShakeViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    // Reused cells keep their styling; new ones are styled once here.
    TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->textLabel()->setTextColor(Qt::white);
        cell->textLabel()->setFont(fontWithName(QString::fromLatin1(kHistoryFont), kHistoryFontSize));
    }
    // An index outside the history leaves the cell's text unchanged.
    if (indexPath.row >= 0 && indexPath.row < m_marrInteracts.size())
        cell->textLabel()->setText(m_marrInteracts.at(indexPath.row)->title());
    return cell;
}

std::optional<qreal> ShakeViewController::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

void ShakeViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    // Taps outside the loaded history are ignored.
    if (indexPath.row < 0 || indexPath.row >= m_marrInteracts.size())
        return;
    const InteractPtr row = m_marrInteracts.at(indexPath.row);
    // Same path as a shake: the opening is recorded, then the quiz screen is pushed.
    DBHelper::instance().updateInteract(row->proj_id());
    showInteractionView(row->url());
}
