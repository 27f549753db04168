/*
 * Stores the chosen operator in the user defaults, deriving the partner app id from it, and hands
 * channel-table downloads to whichever downloader the registry holds when called.
 */
#include "helpers/ProviderHelper.h"

#include "helpers/AppConfigure.h"
#include "platform/core/UserDefaults.h"

void ProviderHelper::saveProvider(const QVariantMap& dictionary)
{
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(dictionary, QString::fromLatin1(AppConfigure::kProviderInfoKey));
    const QVariant shop = dictionary.value(QStringLiteral("shop"));
    if (shop.typeId() == QMetaType::QVariantMap) {
        // A null or missing "app_id" in the shop stores an empty id rather than the text of a
        // null.
        const QVariant appId = shop.toMap().value(QStringLiteral("app_id"));
        AppConfigure::saveAppId(appId.isValid() && !appId.isNull() ? appId.toString() : QString());
    } else if (AppConfigure::vtype() != QLatin1String("business")) {
        AppConfigure::saveAppId(QString());
    }
    // One flush after both writes stores the operator and its app id together.
    defaults.synchronize();
}

void ProviderHelper::saveProvider(const QJsonObject& dictionary)
{
    // JSON nulls carry nothing and have no stored form.
    QJsonObject present;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (!it.value().isNull() && !it.value().isUndefined())
            present.insert(it.key(), it.value());
    }
    saveProvider(present.toVariantMap());
}

void ProviderHelper::updateAreaChannel(Completion complete) const
{
    // The downloader is looked up on every call, so a scoped test registry takes effect at once.
    const ChannelTableDownloader downloader = DownloaderRegistry::current();
    if (!provider || !downloader) {
        if (complete)
            complete(false);
        return;
    }
    // A missing completion is replaced by a no-op, so the downloader can always call the one it
    // gets.
    downloader(provider->prov_id, complete ? std::move(complete) : Completion([](bool) {}));
}
