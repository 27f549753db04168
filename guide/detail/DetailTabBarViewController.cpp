/*
 * Builds and runs the programme detail's tab container. The constructor copies the channel and
 * asks for the programme record straight away; the answer comes back through a callback guarded by
 * a QPointer. reloadSubViews then works out the schedule's channel, the bar titles, the bottom bar
 * and the page list: the live page first, then the news and quiz pages from the registry.
 * m_mdicIndex maps each bar title to a page index. A bar tap posts player and selection
 * notifications and switches pages, but the schedule title presents the schedule screen instead; a
 * row picked there rewrites m_channelModel and fetches again into this same container.
 */
#include "guide/detail/DetailTabBarViewController.h"

#include "helpers/DateUtils.h"
#include "kit/AlertViewCompatibility.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "data/records/JsonLenient.h"
#include "account/ShareHelper.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "guide/GuideInstall.h"
#include "guide/GuideLog.h"
#include "guide/detail/ButtomToolView.h"
#include "guide/detail/DetailControllerAdapter.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/LiveDetailPage.h"
#include "guide/models/OperatorChannelTable.h"
#include "guide/reservations/ShareSheet.h"
#include "guide/schedule/ChannelEPG.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "guide/schedule/ProgramEPG.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

constexpr auto kLoading = "正在加载";
constexpr auto kLivePlaceholder = "节目详情";
constexpr auto kSchedulePlaceholder = "频道节目单";
// The "pgm_details" request types used by requestFor: "1" goes with a programme or section id, "0"
// with a schedule entry id.
constexpr auto kTypeProgramme = "1";
constexpr auto kTypeSchedule = "0";
// The number of leading characters of a time text kept as the schedule's day; a longer time text
// is cut to its first ten characters.
constexpr qsizetype kDayLength = 10;
// Passed as the last argument of the schedule screen's setupWithChannelEpg in showChannelEPGList.
constexpr int kScheduleType = 0;

// Reads the flag through JsonLenient, so it accepts any JSON form that boolValue accepts, not just
// a JSON bool.
bool flagOf(const QJsonObject& program, const char* key)
{
    return JsonLenient::boolValue(program.value(QLatin1String(key)));
}

// Only a JSON string counts here. A number, array or object under "newsType" gives empty text, so
// hasNews is false for such a record.
QString newsTypeText(const QJsonObject& program)
{
    const QJsonValue value = program.value(QLatin1String("newsType"));
    return value.isString() ? value.toString() : QString();
}

// The text is not parsed here. A non-empty but unreadable "newsType" still adds the news title and
// page; the page then gets an empty category array through newsType().value_or.
bool hasNews(const QJsonObject& program)
{
    return program.contains(QLatin1String("newsType")) && !newsTypeText(program).isEmpty();
}

} // namespace

// A nonzero pid wins even when epgId is also set. With pid 0 and epgId 77 the request is {"0",
// "77"}; with all three ids zero it is {"1", "0"}.
DetailTabBarViewController::DetailRequest DetailTabBarViewController::requestFor(const ChannelModel& channel)
{
    if (channel.pid != 0)
        return {QString::fromLatin1(kTypeProgramme), QString::number(channel.pid)};
    if (channel.epgId != 0)
        return {QString::fromLatin1(kTypeSchedule), QString::number(channel.epgId)};
    return {QString::fromLatin1(kTypeProgramme), QString::number(quint64(channel.sectionId))};
}

// The Weibo and info titles are present for every record. A record with a non-empty "newsType",
// "is_guess" false, "is_virtual" false and isNeedEPG false gives news, Weibo, info, schedule.
QStringList DetailTabBarViewController::titlesFor(const QJsonObject& program, bool isNeedEPG)
{
    QStringList titles;
    if (hasNews(program))
        titles << localizedString(kNewsTitle);
    if (flagOf(program, "is_guess"))
        titles << localizedString(kQuizTitle);
    titles << localizedString(kWeiboTitle) << localizedString(kInfoTitle);
    // reloadSubViews also passes true here when no channel is known, so a record without a channel
    // never gets a schedule title.
    if (!flagOf(program, "is_virtual") && !isNeedEPG)
        titles << localizedString(kScheduleTitle);
    return titles;
}

// The first "channel_array" entry whose id text equals the channel's decides the result; later
// entries for the same channel are not read, and no match gives false.
bool DetailTabBarViewController::hasLiveVideo(const QJsonObject& program, quint64 cid, bool isNeedEPG)
{
    if (isNeedEPG)
        return false;
    const QString channelId = QString::number(cid);
    for (const QJsonValue& value : program.value(QLatin1String("channel_array")).toArray()) {
        const QJsonObject item = value.toObject();
        if (JsonLenient::textValue(item.value(QLatin1String("channel_id"))) == channelId)
            return !JsonLenient::textValue(item.value(QLatin1String("ios_stream_url"))).isEmpty();
    }
    return false;
}

// Only a top-level JSON array is returned. A JSON object, or text that fails to parse, gives
// nullopt.
std::optional<QJsonArray> DetailTabBarViewController::parseCategoriesWithNewsType(const QString& newsType)
{
    if (newsType.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(newsType.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

// The request leaves before the view is loaded. m_loading lets viewDidLoad show the loading
// overlay once the view exists.
DetailTabBarViewController::DetailTabBarViewController(const ChannelModel& channel, QObject* parent)
    : TabBarController(parent)
{
    initChannelModel(channel);
    requestDetailDatas();
}

// Starts from a default model and copies only these fields, so any other field of the caller's
// model is left at its default.
void DetailTabBarViewController::initChannelModel(const ChannelModel& channel)
{
    m_channelModel = ChannelModel();
    m_channelModel.cid = channel.cid;
    m_channelModel.name = channel.name;
    m_channelModel.icon = channel.icon;
    m_channelModel.pid = channel.pid;
    m_channelModel.epgId = channel.epgId;
    m_channelModel.controlId = channel.controlId;
    m_channelModel.curPGMTime = channel.curPGMTime;
    m_channelModel.curPGMLength = channel.curPGMLength;
    m_channelModel.sectionId = channel.sectionId;
    m_channelModel.playTime = channel.playTime;
}

void DetailTabBarViewController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    // ButtomToolView takes the place of the platform tab bar and selects the pages itself, so the
    // platform bar stays hidden.
    setTabBarHidden(true);
    // The request left before the view existed: its overlay shows now.
    if (m_loading)
        CXHudView::sharedHud().showLoadingView(localizedString(kLoading), view());
}

void DetailTabBarViewController::viewWillAppear(bool animated)
{
    TabBarController::viewWillAppear(animated);
    // The detail draws its own title bar on the live page; the navigation bar is hidden each time
    // the container appears.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void DetailTabBarViewController::setTabBarHidden(bool hidden)
{
    // Skips repeated calls so the base class and the warning below run only on a real change. The
    // warning is logged only; nothing else changes when the container view is missing.
    if (isTabBarHidden() == hidden)
        return;
    TabBarController::setTabBarHidden(hidden);
    if (view()->subviews().isEmpty())
        qCWarning(lcGuide) << "could not get the container view!";
}

void DetailTabBarViewController::viewDidLayoutSubviews()
{
    TabBarController::viewDidLayoutSubviews();
    // This method is also called directly from setButtomToolViewHidden and selectedButtomButton,
    // which may run before the view exists.
    if (!isViewLoaded())
        return;
    const QRectF all = view()->bounds();
    // With the bar shown, the page gets the height all.height() - ButtomToolView::kHeight; with
    // the bar hidden, the page gets the full height.
    const qreal bar = m_barHidden ? 0 : ButtomToolView::kHeight;
    if (ViewController* page = selectedViewController(); page && page->isViewLoaded())
        // The pages end where the bottom bar begins: they do not lie under it.
        page->view()->setFrame(QRectF(0, 0, all.width(), all.height() - bar));
    if (m_buttomToolView) {
        // The bar's frame is kept up to date even while hidden, so showing it again needs no extra
        // layout step.
        m_buttomToolView->setHidden(m_barHidden);
        // Kept on the bottom edge while the navigation bar comes and goes.
        m_buttomToolView->setFrame(QRectF(0, all.height() - ButtomToolView::kHeight, all.width(), ButtomToolView::kHeight));
        view()->bringSubviewToFront(m_buttomToolView);
    }
}

void DetailTabBarViewController::setButtomToolViewHidden(bool hidden)
{
    // Relayouts only on a change, and only once the view is loaded; otherwise the next layout pass
    // uses m_barHidden.
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    if (isViewLoaded())
        viewDidLayoutSubviews();
}

InterfaceOrientation DetailTabBarViewController::preferredInterfaceOrientationForPresentation() const
{
    // While the live page is chosen, it decides the orientation for presentation; with no page
    // selected, the base class decides.
    ViewController* page = selectedViewController();
    return page ? page->preferredInterfaceOrientationForPresentation()
                : TabBarController::preferredInterfaceOrientationForPresentation();
}

void DetailTabBarViewController::requestDetailDatas()
{
    // Also called after a schedule row is picked. Every successful answer reruns the whole reload
    // into this same container.
    m_loading = true;
    if (isViewLoaded())
        CXHudView::sharedHud().showLoadingView(localizedString(kLoading), view());
    const DetailRequest request = requestFor(m_channelModel);
    QPointer<DetailTabBarViewController> self(this);
    RequestHelper::shareRequestHelper().requestProgramDetailWithType(request.type, request.rid, [self](const RequestAnswer& answer) {
        // The answer is dropped when the container is already gone.
        if (!self)
            return;
        self->m_loading = false;
        if (self->isViewLoaded())
            CXHudView::sharedHud().hideLoadingViewInView(self->view());
        // Any answer that is not a dictionary counts as a failure. m_dictProgram then keeps the
        // previous record and the pages stay as they were.
        if (!answer.isDictionary()) {
            self->showLoadFailure();
            return;
        }
        self->m_dictProgram = answer.dictionary();
        self->reloadSubViews();
    });
}

void DetailTabBarViewController::showLoadFailure()
{
    QPointer<DetailTabBarViewController> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        this, QString(), localizedString(kLoadFailed), localizedString(kConfirm), QString(), [self](AlertView*, QObject*, int) {
            if (!self)
                return;
            NavigationController* navigation = self->navigationController();
            // Nothing is popped when the stack has fewer than two screens, because the detail
            // would then be the root.
            if (!navigation || navigation->viewControllers().size() < 2)
                return;
            // Pops the detail (its drawer), never a screen that lies above it by then.
            ViewController* top = navigation->topViewController();
            // Walks up from the container through its parents, so the check also matches the side
            // drawer that wraps it when the drawer, not the container, is on the stack.
            for (ViewController* c = self; c; c = c->parentViewController()) {
                if (c == top) {
                    navigation->popViewController(true);
                    return;
                }
            }
        });
}

QString DetailTabBarViewController::storedChannelName(quint64 cid) const
{
    // Channel rows are kept per operator: the current one's first, then the opener's, then any
    // operator's (a channel the current operator does not carry keeps its name).
    DBHelper& db = DBHelper::instance();
    const QVariant id = QVariant::fromValue(cid);
    // currentOperator is tried first, then m_provider; an absent provider is skipped. A row found
    // with an empty name does not stop the search.
    for (const std::optional<ProviderModel>& provider : {OperatorChannelTable::currentOperator(std::nullopt), m_provider}) {
        if (!provider)
            continue;
        if (const ChannelPtr stored = db.channelWithCid(id, provider->prov_id); stored && !stored->name().isEmpty())
            return stored->name();
    }
    // Reached only when neither operator has a named row. Example: no row for the cid under either
    // provider, but one under another operator → that row's name; no row at all → empty text.
    const ChannelPtr stored = db.channelOfAnyOperatorWithCid(id);
    return stored ? stored->name() : QString();
}

void DetailTabBarViewController::adoptRecordsChannel()
{
    // Reset to the detail's own channel on every load, so a channel taken from an earlier record
    // does not linger.
    m_scheduleChannel = m_channelModel;
    if (m_channelModel.cid != 0)
        return;
    for (const QJsonValue& value : m_dictProgram.value(QLatin1String("channel_array")).toArray()) {
        const QJsonObject item = value.toObject();
        const quint64 cid = quint64(JsonLenient::idValue(item.value(QLatin1String("channel_id"))));
        // Entries with id 0 are skipped. If no entry has a usable id, m_scheduleChannel.cid stays
        // 0, which removes the schedule title.
        if (cid == 0)
            continue;
        m_scheduleChannel.cid = cid;
        m_scheduleChannel.name = JsonLenient::textValue(item.value(QLatin1String("channel_name")));
        m_scheduleChannel.icon = JsonLenient::textValue(item.value(QLatin1String("channel_icon")));
        if (m_scheduleChannel.name.isEmpty())
            m_scheduleChannel.name = storedChannelName(cid);
        return;
    }
}

void DetailTabBarViewController::reloadSubViews()
{
    // Must run first: the titles, the live page's channel and the side panel all read
    // m_scheduleChannel.
    adoptRecordsChannel();
    // A schedule needs a channel: without one the page offers none rather than an empty one.
    m_marrTitles = titlesFor(m_dictProgram, m_isNeedEPG || m_scheduleChannel.cid == 0);
    // ShareHelper is shared by every screen: each load overwrites its context with this
    // container's flags and channel. isHaveLiveVideo reads that isNeedEPG later in this same
    // reload.
    ShareHelper& share = ShareHelper::instance();
    share.setIsNeedEPG(m_isNeedEPG);
    share.setIsNeedChannel(m_isNeedChannel);
    share.setupChannelModel(m_channelModel);
    // The bottom bar is set up before the pages because setupDetailViewControllers ends by
    // selecting the info title on it.
    setupButtomToolView();
    setupDetailViewControllers();
    handRecordsChannelToSidePanel();
}

void DetailTabBarViewController::handRecordsChannelToSidePanel()
{
    // Acts only when the detail came without a channel and the record supplied one. The panel
    // reads the id and name from the adapter's property keys.
    if (m_channelModel.cid != 0 || m_scheduleChannel.cid == 0)
        return;
    SideDrawerController* drawer = sideDrawerController();
    ViewController* panel = drawer ? drawer->rightViewController() : nullptr;
    if (!panel)
        return;
    panel->setProperty(DetailControllerAdapter::kChannelIdProperty, QVariant::fromValue(m_scheduleChannel.cid));
    panel->setProperty(DetailControllerAdapter::kChannelNameProperty, m_scheduleChannel.name);
}

void DetailTabBarViewController::setupButtomToolView()
{
    // Created once per container. Later loads only reset its titles, and viewDidLayoutSubviews
    // later corrects this initial frame, which is based on the screen size.
    if (!m_buttomToolView) {
        const QSizeF screen = AppInfo::instance().screenSize();
        QPointer<DetailTabBarViewController> self(this);
        m_buttomToolView = new ButtomToolView(QRectF(0, screen.height() - ButtomToolView::kHeight, screen.width(), ButtomToolView::kHeight),
                                              [self](const QString& title) {
                                                  if (self)
                                                      self->selectedButtomButton(title);
                                              });
        view()->addSubview(m_buttomToolView);
    }
    m_buttomToolView->setTitles(m_marrTitles);
    m_buttomToolView->addCustomElements();
    view()->bringSubviewToFront(m_buttomToolView);
}

void DetailTabBarViewController::setupDetailViewControllers()
{
    // The live page is built once and reused for each programme. If the nib gives nothing, a
    // placeholder stands in; the placeholder is not a LiveDetailPage, so it receives no record.
    if (!m_liveDetailViewController) {
        m_liveDetailViewController = SceneRegistry::instance().controllerFromNib(QString::fromLatin1(kLiveDetailNib));
        if (!m_liveDetailViewController)
            m_liveDetailViewController = new CXPlaceholderViewController(localizedString(kLivePlaceholder));
    }
    auto* livePage = dynamic_cast<LiveDetailPage*>(m_liveDetailViewController.data());
    if (livePage)
        livePage->clearLivePgm();
    // A fresh record for every load, so the page never shares a record with an earlier programme.
    // The channel fields are set before parsing the dictionary.
    m_livePgm = std::make_shared<LiveProgram>();
    m_livePgm->cid = m_channelModel.cid;
    m_livePgm->channel_name = m_channelModel.name;
    m_livePgm->channel_icon = m_channelModel.icon;
    m_livePgm->parseLivePgmDetail(m_dictProgram);
    if (livePage) {
        livePage->setLivePgm(m_livePgm);
        livePage->setIsHaveLiveVideo(isHaveLiveVideo());
        // A detail opened by its programme alone (a push) switches to, reserves and likes the
        // record's channel.
        livePage->setupChannelDatas(m_channelModel.cid != 0 ? m_channelModel : m_scheduleChannel);
        livePage->setProvider(m_provider);
    }

    QList<ViewController*> pages{m_liveDetailViewController.data()};
    // Info and Weibo both map to the live page, which switches its own content when it receives
    // the selection notifications.
    m_mdicIndex.insert(localizedString(kInfoTitle), 0);
    m_mdicIndex.insert(localizedString(kWeiboTitle), 0);
    const qint64 pid = qint64(JsonLenient::idValue(m_dictProgram.value(QLatin1String("pid"))));
    if (isHaveNews()) {
        pages << DetailPageRegistry::instance().makeNewsPage(newsType().value_or(QJsonArray()), pid,
                                                              JsonLenient::textValue(m_dictProgram.value(QLatin1String("program_name"))));
        m_mdicIndex.insert(localizedString(kNewsTitle), 1);
    }
    if (flagOf(m_dictProgram, "is_guess")) {
        pages << DetailPageRegistry::instance().makeQuizPage(qint64(JsonLenient::idValue(m_dictProgram.value(QLatin1String("lid")))));
        // The quiz page follows the news page when there is one, so its index is 2 with news and 1
        // without.
        m_mdicIndex.insert(localizedString(kQuizTitle), isHaveNews() ? 2 : 1);
    }
    // Pages from the registry may be null; they are taken out before the list is handed over.
    pages.removeAll(nullptr);
    setViewControllers(pages, true);
    // The info title is marked after every load, including a reload caused by a schedule pick.
    m_buttomToolView->selectButtomBtnWithKey(localizedString(kInfoTitle));
}

void DetailTabBarViewController::post(const char* name)
{
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(name));
}

void DetailTabBarViewController::selectedButtomButton(const QString& title)
{
    // Info and Weibo resume the live player; every other title, the schedule included, pauses it.
    const bool livePage = title == localizedString(kInfoTitle) || title == localizedString(kWeiboTitle);
    post(livePage ? kStartPlayer : kPausePlayer);
    if (title == localizedString(kScheduleTitle)) {
        showChannelEPGList();
        return;
    }
    if (title == localizedString(kInfoTitle))
        post(kSelectedInfo);
    else if (title == localizedString(kWeiboTitle))
        post(kSelectedWeibo);
    // An unknown title maps to index 0, and an index beyond the page list also falls back to 0.
    const int index = m_mdicIndex.value(title, 0);
    setSelectedIndex(index < viewControllers().size() ? index : 0);
    // The newly selected page needs its frame set above the bottom bar.
    viewDidLayoutSubviews();
}

void DetailTabBarViewController::showChannelEPGList()
{
    ChannelEPG epg;
    epg.cid = m_scheduleChannel.cid;
    epg.epg_id = m_channelModel.epgId;
    epg.title = m_scheduleChannel.name;
    // The day comes from the shown programme's time if there is one; otherwise it is today's entry
    // from the week list. If neither gives a day, pdate keeps its default.
    if (!m_channelModel.curPGMTime.isEmpty()) {
        epg.pdate = m_channelModel.curPGMTime.left(kDayLength);
    } else {
        for (const WeekDay& day : getCurrentWeekDate()) {
            if (day.isCurrrentDay)
                epg.pdate = day.date.left(kDayLength);
        }
    }
    ShareSheet::instance().setNavigationController(nullptr);
    ShareHelper::instance().setNavigationController(nullptr);
    auto* schedule = SceneRegistry::instance().scene<ChannelEPGForIphoneViewController>(
        QString::fromLatin1(kGuideStoryboard), QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName));
    // If the storyboard has no schedule scene, a placeholder is presented in its place.
    if (!schedule) {
        presentViewController(new CXPlaceholderViewController(localizedString(kSchedulePlaceholder)), true);
        return;
    }
    schedule->setupWithChannelEpg(epg, m_scheduleChannel, m_livePgm, kScheduleType);
    QPointer<DetailTabBarViewController> self(this);
    // A picked row replaces the detail's programme and fetches it again into this container.
    schedule->didSelectedEPG([self](const ProgramEPG& row) {
        if (!self)
            return;
        self->configureChannelEPG(row);
        self->requestDetailDatas();
    });
    presentViewController(schedule, true);
}

void DetailTabBarViewController::configureChannelEPG(const ProgramEPG& row)
{
    // A row of the schedule is a showing on the schedule's channel.
    if (m_channelModel.cid == 0) {
        m_channelModel.cid = m_scheduleChannel.cid;
        m_channelModel.name = m_scheduleChannel.name;
        m_channelModel.icon = m_scheduleChannel.icon;
    }
    m_channelModel.epgId = quint64(row.epg_id);
    // With a row pid of 0, requestFor falls back to the row's epg_id; with both zero, it falls
    // back to sectionId.
    m_channelModel.pid = quint64(row.pid);
    m_channelModel.curPGMTime = row.time;
}

bool DetailTabBarViewController::isHaveNews() const
{
    return hasNews(m_dictProgram);
}

std::optional<QJsonArray> DetailTabBarViewController::newsType() const
{
    if (!isHaveNews())
        return std::nullopt;
    return parseCategoriesWithNewsType(newsTypeText(m_dictProgram));
}

bool DetailTabBarViewController::isHaveLiveVideo() const
{
    // Reads isNeedEPG from ShareHelper, so it is correct only after reloadSubViews has stored this
    // container's flag there.
    return hasLiveVideo(m_dictProgram, m_channelModel.cid, ShareHelper::instance().isNeedEPG());
}
