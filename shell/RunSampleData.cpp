#include "shell/RunSampleData.h"

#include "shell/InitApplicationHelper.h"
#include "helpers/AppConfigure.h"
#include "engine/CXDBManager.h"
#include "engine/RemoteDevice.h"
#include "engine/StoreMark.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/UserDefaults.h"
#include "platform/store/StoreTransaction.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QVariantMap>

namespace {

constexpr auto kSampleResource = "sample_devices_list";
constexpr auto kShopKey = "ShopKey";
// The same entry as the stand-in's init answer, which replaces it once it arrives.
constexpr auto kShopIconPath = "/static/shop/mall_icon.png";
constexpr auto kShopPagePath = "/mobile.php?mod=mall&code=mallindex";

// The names the seeded remotes get, by device type.
const QList<QPair<QString, QString>> kSeededNames{
    {QStringLiteral("2"), QStringLiteral("客厅电视")},
    {QStringLiteral("1"), QStringLiteral("客厅机顶盒")},
    {QStringLiteral("7"), QStringLiteral("卧室空调")},
};
// The names of the sample remotes, in the order of the sample list: the bedroom TV has no input key.
const QStringList kSampleNames{QStringLiteral("卧室风扇"), QStringLiteral("客厅吊灯"), QStringLiteral("卧室电视"),
                               QStringLiteral("书房投影仪"), QStringLiteral("客厅音响")};

void storeSampleRemotes()
{
    // Once per data folder, told by the store: a user who deleted every remote keeps an empty
    // home at the next run.
    ManagedObjectContext& context = CXDBManager::context();
    const QString mark = QString::fromLatin1(StoreMark::kSampleRemotesStored);
    const std::optional<bool> stored = StoreMark::isSet(context, mark);
    bool readable = false;
    const bool hasRemote = !context.fetch<RemoteDevice>({}, {}, 1, &readable).isEmpty();
    if (!stored || *stored || !readable)
        return;
    StoreTransaction action(context);
    if (!hasRemote) {
        // The first launch's own seeding, which marks itself done: entering the home later in
        // this process seeds nothing a second time.
        InitApplicationHelper::initialData();
        for (const auto& remote : context.fetch<RemoteDevice>()) {
            for (const auto& [type, name] : kSeededNames) {
                if (remote->device_type() == type)
                    remote->setShow_name(name);
            }
        }
        QFile file(AppInfo::instance().pathForResource(QString::fromLatin1(kSampleResource), QStringLiteral("json")));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            if (document.isArray())
                RemoteDevice::saveRemoteDeviceWithArray(document.array(), kSampleNames);
        }
    }
    StoreMark::set(context, mark);
    (void)action.commit();
}

void storeSampleShop()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (!defaults.dictionaryForKey(QString::fromLatin1(kShopKey)).isEmpty())
        return;
    QString site = Configuration::instance().webSiteBaseUrl().toString();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    if (site.isEmpty())
        return;
    defaults.setObject(QVariantMap{{QStringLiteral("ext_link_icon"), site + QString::fromLatin1(kShopIconPath)},
                                   {QStringLiteral("ext_link_url"), site + QString::fromLatin1(kShopPagePath)}},
                       QString::fromLatin1(kShopKey));
    defaults.synchronize();
}

} // namespace

void storeRunSampleData()
{
    // The samples mark the store as launched once: whether this launch is the first (and runs the
    // partner attribution) is decided before they are stored, as it would be without them.
    (void)AppConfigure::firstLaunch();
    storeSampleRemotes();
    storeSampleShop();
}
