#include "shell/InitApplicationHelper.h"

#include "shell/ShellLog.h"
#include "kit/HudView.h"
#include "helpers/AppConfigure.h"
#include "helpers/DateUtils.h"
#include "helpers/Utils.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"
#include "engine/CXDBManager.h"
#include "engine/ConnectScheme.h"
#include "engine/RemoteDevice.h"
#include "engine/StoreMark.h"
#include "engine/screens/CorvexSDK.h"
#include "platform/core/Analytics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/store/StoreTransaction.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/FlatAppearance.h"
#include "platform/ui/UrlOpener.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr auto kServerTimeFormat = "yyyy-MM-dd HH:mm:ss";
// The stored offset is half the distance to the server's clock; the request heads and the
// server date read it that way.
constexpr double kOffsetShare = 0.5;

constexpr auto kFlatFontName = "HelveticaNeue-Light";
constexpr double kFlatFontSize = 14.0;
constexpr auto kStoreChannel = "AppStore";
constexpr auto kEngineModelResource = "CorVexTV";
constexpr auto kEngineModelType = "momd";
constexpr auto kUpdateTitle = "版本有更新";
constexpr auto kUpdateCancel = "取消";
constexpr auto kUpdateConfirm = "更新";
// Said when no browser takes the store's page, with its address to open by hand.
constexpr auto kNoBrowser = "无法打开浏览器，请在浏览器中打开：%1";
constexpr double kStoreLookupTimeout = 30.0;
constexpr auto kRemotesLost = "遥控器数据已丢失：之前保存的遥控器未能找回。";
constexpr auto kRemotesLostKeptCopy = "遥控器数据已丢失：之前保存的遥控器未能找回，原数据文件已另存为 %1";

// The store's lookup answers JSON (whatever content type it names); anything else reads as no answer.
class StoreLookupSerializer final : public HTTPResponseSerializer {
public:
    StoreLookupSerializer() { acceptableContentTypes.clear(); }
    QJsonValue responseObject(const HTTPURLResponse& response, const QByteArray& data,
                              std::optional<HTTPError>* error) const override
    {
        if (auto problem = validateResponse(response, data)) {
            if (error)
                *error = problem;
            return QJsonValue(QJsonValue::Undefined);
        }
        const QJsonDocument document = QJsonDocument::fromJson(QString::fromUtf8(data).toUtf8());
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(QJsonValue::Undefined);
    }
};

QString config(const char* name)
{
    return Configuration::instance().string(QString::fromLatin1(name));
}

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Stores the value as received, or removes the key when the answer has none.
void storeOrRemove(const QJsonValue& value, const char* name)
{
    if (value.isUndefined() || value.isNull())
        defaults().removeObjectForKey(key(name));
    else
        defaults().setObject(value.toVariant(), key(name));
}

} // namespace

InitApplicationHelper::InitApplicationHelper(QString analyticsKey)
    : m_analyticsKey(std::move(analyticsKey))
{
    initAnalytics();
    initializePlatForTrusteeship();
    initFlatUISettings();
}

InitApplicationHelper::~InitApplicationHelper()
{
    *m_alive = false;
    if (m_updateAlert)
        m_updateAlert->setDelegate(nullptr);
}

void InitApplicationHelper::initAnalytics()
{
    if (m_analyticsKey.isEmpty())
        m_analyticsKey = config(Configuration::kAnalyticsAppKey);
    Analytics& analytics = Analytics::instance();
    analytics.start(m_analyticsKey, kAnalyticsReportPolicy);
    analytics.setAppVersion(AppInfo::instance().shortVersion());
    analytics.event(QString::fromLatin1(kLaunchEvent), QString::fromUtf8(kLaunchLabel));
}

void InitApplicationHelper::initializePlatForTrusteeship()
{
}

void InitApplicationHelper::initFlatUISettings()
{
    FlatAppearance& look = FlatAppearance::instance();
    look.setMainColor(Qt::white);
    look.setSecondColor(Qt::white);
    look.setFont(QString::fromLatin1(kFlatFontName), kFlatFontSize);
}

std::pair<QString, QString> InitApplicationHelper::engineKeyPair()
{
    if (AppInfo::instance().bundleIdentifier() == config(Configuration::kStoreBundleIdentifier))
        return {config(Configuration::kEngineAppKey), config(Configuration::kEngineAppSecret)};
    return {config(Configuration::kOtherEngineAppKey), config(Configuration::kOtherEngineAppSecret)};
}

void InitApplicationHelper::setupCorvexSDK()
{
    const auto [appKey, appSecret] = engineKeyPair();
    CorvexSDK::registerApp(appKey, appSecret);
    (void)CXDBManager::sharedDBManagerWithDBURL(QUrl::fromLocalFile(AppInfo::instance().pathForResource(
        QString::fromLatin1(kEngineModelResource), QString::fromLatin1(kEngineModelType))));
    initialData();
}

void InitApplicationHelper::initialData()
{
    // The store tells whether its defaults were stored, not the preferences: a damaged or lost
    // preferences file must not add them a second time. The mark goes in the same commit as the
    // remotes, so a first run cut short (a quit during the welcome guide, a kill) seeds on a
    // later start instead of never or twice. A store that already holds remotes, or one a
    // version that kept the mark in the preferences has seeded, is only marked.
    ManagedObjectContext& context = CXDBManager::context();
    const QString mark = QString::fromLatin1(StoreMark::kDefaultRemotesSeeded);
    const std::optional<bool> seeded = StoreMark::isSet(context, mark);
    bool readable = false;
    const bool hasRemote = !context.fetch<RemoteDevice>({}, {}, 1, &readable).isEmpty();
    if (!seeded || *seeded || !readable)
        return;
    const bool hasRun = defaults().boolForKey(key(AppConfigure::kHasLaunchedOnceKey));
    if (!hasRemote && hasRun)
        tellIfRemotesWereLost();
    StoreTransaction action(context);
    if (!hasRemote && !hasRun) {
        initialDefaultRemoteDevices();
        initialDefaultConnectScheme();
    }
    StoreMark::set(context, mark);
    // Still read by the screens that greet a first launch; written only once the mark is in the
    // store (after the outer commit when this seeding is part of a larger one).
    context.afterCommit([] {
        defaults().setBool(true, key(AppConfigure::kHasLaunchedOnceKey));
        defaults().synchronize();
    });
    (void)action.commit();
}

void InitApplicationHelper::tellIfRemotesWereLost()
{
    // The app has run, yet the store holds neither its mark nor a remote. An older version's
    // store (its tables were there, the mark's not yet) whose user deleted every remote is only
    // marked; any other store lost what it held (emptied, cut short, rebuilt from nothing).
    const PersistentStoreCoordinator::Opening found
        = CXDBManager::sharedDBManager().persistentStoreCoordinator()->firstOpening();
    const bool olderVersionsStore = found.tables.contains(RemoteDevice::entityDescription()->name())
        && !found.tables.contains(StoreMark::entityDescription()->name());
    if (olderVersionsStore)
        return;
    qCWarning(lcShell, "The store holds no remotes although the app has run: they were lost.");
    const QString told = found.keptCopy.isEmpty() ? QString::fromUtf8(kRemotesLost)
                                                  : QString::fromUtf8(kRemotesLostKeptCopy).arg(found.keptCopy);
    NotificationCenter::defaultCenter().postNotificationName(QLatin1String(CXDBManager::kStoreProblemNotification), told);
}

void InitApplicationHelper::initialDefaultRemoteDevices()
{
    RemoteDevice::initialDefaultRemoteDevices();
}

void InitApplicationHelper::initialDefaultConnectScheme()
{
    ConnectScheme::loadDefaultSchemes();
}

int InitApplicationHelper::compareVersions(const QString& left, const QString& right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        if (left.at(i).isDigit() && right.at(j).isDigit()) {
            qsizetype endI = i;
            qsizetype endJ = j;
            while (endI < left.size() && left.at(endI).isDigit())
                ++endI;
            while (endJ < right.size() && right.at(endJ).isDigit())
                ++endJ;
            // Compare digit runs by value without converting (runs may be longer than any integer).
            QStringView runI = QStringView(left).mid(i, endI - i);
            QStringView runJ = QStringView(right).mid(j, endJ - j);
            while (runI.size() > 1 && runI.front() == QLatin1Char('0'))
                runI = runI.mid(1);
            while (runJ.size() > 1 && runJ.front() == QLatin1Char('0'))
                runJ = runJ.mid(1);
            if (runI.size() != runJ.size())
                return runI.size() < runJ.size() ? -1 : 1;
            if (const int order = runI.compare(runJ); order != 0)
                return order < 0 ? -1 : 1;
            i = endI;
            j = endJ;
            continue;
        }
        if (left.at(i) != right.at(j))
            return left.at(i) < right.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < left.size())
        return 1;
    if (j < right.size())
        return -1;
    return 0;
}

void InitApplicationHelper::checkUpdate()
{
    if (AppConfigure::distChannel() != QLatin1String(kStoreChannel) || m_storeAnswered || m_storeLookupPending)
        return;
    QString base = config(Configuration::kStoreLookupBaseUrl);
    if (base.isEmpty())
        return;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), AppConfigure::storeId());
    query.addQueryItem(QStringLiteral("country"), AppConfigure::isChinese() ? QStringLiteral("cn") : QStringLiteral("us"));
    const QString address = base + QStringLiteral("lookup?") + query.toString(QUrl::FullyEncoded);

    // The request runs in the network's own thread; only its answer comes back here.
    auto session = HTTPSessionManager::create();
    session->setTimeoutInterval(kStoreLookupTimeout);
    session->setResponseSerializer(std::make_shared<StoreLookupSerializer>());
    std::weak_ptr<bool> alive = m_alive;
    m_storeLookupPending = true;
    session->GET(
        address,
        [this, alive](HTTPDataTask&, const QJsonValue& answer) {
            if (!alive.lock())
                return;
            m_storeLookupPending = false;
            m_storeAnswered = true;
            handleStoreAnswer(answer);
        },
        [this, alive](HTTPDataTask*, const HTTPError&) {
            if (!alive.lock())
                return;
            // Told once: a start without its server asks again every half minute.
            if (!m_storeLookupFailureTold)
                qCInfo(lcShell) << "store lookup failed";
            m_storeLookupFailureTold = true;
            m_storeLookupPending = false;
        });
}

void InitApplicationHelper::handleStoreAnswer(const QJsonValue& answer)
{
    const QJsonArray results = answer.toObject().value(QLatin1String("results")).toArray();
    if (results.isEmpty() || !results.first().isObject())
        return;
    const QJsonObject latest = results.first().toObject();
    const QJsonValue storeVersion = latest.value(QLatin1String("version"));
    if (!storeVersion.isString())
        return;
    if (compareVersions(AppInfo::instance().shortVersion(), storeVersion.toString()) >= 0)
        return;
    if (m_updateOfferHeld) {
        m_heldUpdateOffer = latest;
        return;
    }
    showUpdateOffer(latest);
}

void InitApplicationHelper::holdUpdateOffer(bool held)
{
    m_updateOfferHeld = held;
    if (held || !m_heldUpdateOffer)
        return;
    const QJsonObject latest = *m_heldUpdateOffer;
    m_heldUpdateOffer.reset();
    showUpdateOffer(latest);
}

void InitApplicationHelper::showUpdateOffer(const QJsonObject& latest)
{
    if (m_updateAlert)
        return;
    m_updateAlert = new AlertView(localizedString(QString::fromUtf8(kUpdateTitle)),
                                  latest.value(QLatin1String("releaseNotes")).toString(), this,
                                  localizedString(QString::fromUtf8(kUpdateCancel)),
                                  {localizedString(QString::fromUtf8(kUpdateConfirm))});
    m_updateAlert->show();
}

void InitApplicationHelper::alertViewClickedButtonAtIndex(AlertView* alert, int index)
{
    if (index == alert->cancelButtonIndex())
        return;
    // The app's page on the store whose version check offered the update.
    QString base = config(Configuration::kStoreLookupBaseUrl);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QUrl page = QUrl(base).resolved(QUrl(QStringLiteral("us/app/id%1?ls=1&mt=8").arg(AppConfigure::storeId())));
    // The desktop's opener tells later whether a browser took the page; the app may be closing
    // by then.
    std::weak_ptr<bool> alive = m_alive;
    UrlOpener::instance().openURL(page, [alive, page](bool taken) {
        if (!taken && alive.lock())
            HudView::showWaring(localizedString(QString::fromUtf8(kNoBrowser)).arg(page.toString()));
    });
}

void InitApplicationHelper::requestInit(std::function<void(bool stored)> complete)
{
    // The helper may go while the request runs (the app closes): the answer then has no one to
    // tell and nothing to store.
    std::weak_ptr<bool> alive = m_alive;
    m_initRequesting = true;
    RequestHelper::shareRequestHelper().requestSystemInit(
        [this, alive, complete = std::move(complete)](bool ok, const RequestAnswer& answer) {
            if (!alive.lock())
                return;
            // Only these failures are the server's absence; a refusal or a wrong answer came from it.
            const std::optional<HTTPError>& error = answer.error();
            const bool reached = ok || !error
                                 || (error->kind != HTTPError::Kind::Transport && error->kind != HTTPError::Kind::TimedOut);
            handleInitAnswer(ok, ok ? answer.value() : QJsonValue(), reached, complete);
        });
}

void InitApplicationHelper::handleInitAnswer(bool ok, const QJsonValue& answer, bool reachedServer,
                                             const std::function<void(bool)>& complete)
{
    m_initialRequestDone = true;
    m_initRequesting = false;
    m_initReachedServer = reachedServer;
    if (!ok || !answer.isObject()) {
        if (complete)
            complete(false);
        checkUpdate();
        return;
    }
    const QJsonObject init = answer.toObject();
    saveUGCAccounts(init.value(QLatin1String("ftp_ugc")));
    saveShopInfo(init.value(QLatin1String("shop")));

    const QJsonValue sysTime = init.value(QLatin1String("sys_time"));
    const QDateTime serverNow = sysTime.isString()
                                    ? dateFromString(sysTime.toString(), QString::fromLatin1(kServerTimeFormat))
                                    : QDateTime();
    const double offset = serverNow.isValid()
                              ? kOffsetShare * double(Scheduler::instance().currentDateTime().msecsTo(serverNow)) / 1000.0
                              : 0.0;
    defaults().setFloat(float(offset), key(AppConfigure::kSystemTimeKey));

    storeOrRemove(init.value(QLatin1String("pid")), kFeedbackIdKey);
    defaults().synchronize();
    if (complete)
        complete(true);
    checkUpdate();
}

void InitApplicationHelper::saveUGCAccounts(const QJsonValue& accounts)
{
    const QJsonObject account = accounts.toObject();
    storeOrRemove(account.value(QLatin1String("ip")), kFtpIpKey);
    storeOrRemove(account.value(QLatin1String("user")), kFtpUserKey);
    storeOrRemove(account.value(QLatin1String("pwd")), kFtpPasswordKey);
    defaults().synchronize();
}

void InitApplicationHelper::saveShopInfo(const QJsonValue& shop)
{
    storeOrRemove(shop, kShopKey);
    defaults().synchronize();
}
