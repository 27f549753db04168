/*
 * Loads the add-remote test-key table once from the bundled property list and looks entries up by
 * key name.
 */
#include "engine/RDRemoteDataManager.h"

#include "platform/core/AppInfo.h"
#include "platform/core/PropertyList.h"

RDRemoteDataManager& RDRemoteDataManager::sharedInstance()
{
    // Being a function-local static, the file is read only on the first call.
    static RDRemoteDataManager manager(AppInfo::instance().pathForResource(QStringLiteral("RemoteTestDatas"),
                                                                          QStringLiteral("plist")));
    return manager;
}

RDRemoteDataManager::RDRemoteDataManager(const QString& path)
{
    if (path.isEmpty())
        return;
    const QVariant table = readPropertyListFile(path);
    // A file whose top level is not a dictionary leaves the table empty and hasTable false.
    if (table.typeId() == QMetaType::QVariantMap) {
        m_dictRemoteDatas = table.toMap();
        m_loaded = true;
    }
}

QVariantMap RDRemoteDataManager::getTestViewDatasForKey(const QString& key) const
{
    QString name = key;
    // remove strips every occurrence: for example, "power_r" becomes "power".
    name.remove(QStringLiteral("_r"));
    return m_dictRemoteDatas.value(name).toMap();
}
