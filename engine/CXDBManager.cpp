/*
 * Builds the engine's store stack lazily, model then coordinator then context, the first context
 * use opening the SQLite file in the documents folder. The manager is reached through its seam.
 * Its constructor turns the store-rebuilt and disk-full notifications into the single problem
 * notification, and reportStoreProblem posts the remaining cases once per coordinator made.
 */
#include "engine/CXDBManager.h"

#include "engine/CXModelConfigModel.h"
#include "engine/CXRemoteDeviceTypeModel.h"
#include "engine/ConnectScheme.h"
#include "engine/EngineLog.h"
#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "engine/StoreMark.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"

#include <QtDebug>

corvex::Seam<CXDBManager>& CXDBManager::seam()
{
    // The seam's default manager has an empty model URL, so the first sharedDBManagerWithDBURL
    // call with a URL can still set it.
    static corvex::Seam<CXDBManager> seam([] { return std::make_shared<CXDBManager>(QUrl()); });
    return seam;
}

CXDBManager& CXDBManager::sharedDBManagerWithDBURL(const QUrl& dbURL)
{
    CXDBManager& manager = *seam().get();
    // Only the first non-empty URL sticks: calls with A and then B leave A.
    if (manager.dbURL().isEmpty() && !dbURL.isEmpty())
        manager.setDbURL(dbURL);
    return manager;
}

CXDBManager& CXDBManager::sharedDBManager()
{
    return *seam().get();
}

QList<EntityDescriptionPtr> CXDBManager::engineEntities()
{
    return {RemoteDevice::entityDescription(), RemoteControlData::entityDescription(),
            ConnectScheme::entityDescription(), CXRemoteDeviceTypeModel::entityDescription(),
            CXModelConfigModel::entityDescription(), StoreMark::entityDescription()};
}

QString CXDBManager::applicationDocumentsDirectory()
{
    return AppInfo::instance().documentsPath();
}

CXDBManager::CXDBManager(QUrl dbURL)
    : m_dbURL(std::move(dbURL))
{
    // Observers go on the seam's current centre and post to the default centre; the centre is held
    // weakly so the destructor can remove both without keeping it alive.
    const std::shared_ptr<NotificationCenter> center = NotificationCenter::seam().get();
    m_rebuiltCenter = center;
    m_rebuiltObserver = center->addObserver(
        nullptr, QLatin1String(PersistentStoreCoordinator::kStoreRebuiltNotification), [](const Notification&) {
            NotificationCenter::defaultCenter().postNotificationName(QLatin1String(kStoreProblemNotification),
                                                                     QString::fromUtf8(kStoreRebuiltMessage));
        });
    m_diskFullObserver = center->addObserver(
        nullptr, QLatin1String(PersistentStoreCoordinator::kDiskFullNotification), [](const Notification&) {
            NotificationCenter::defaultCenter().postNotificationName(QLatin1String(kStoreProblemNotification),
                                                                     QString::fromUtf8(kDiskFullMessage));
        });
}

CXDBManager::~CXDBManager()
{
    // Only from the centre it was added to, and only while that one stands.
    if (const auto center = m_rebuiltCenter.lock())
    {
        center->removeObserver(m_rebuiltObserver);
        center->removeObserver(m_diskFullObserver);
    }
}

std::shared_ptr<const ObjectModel> CXDBManager::managedObjectModel()
{
    if (!m_model)
        m_model = std::make_shared<ObjectModel>(engineEntities());
    return m_model;
}

std::shared_ptr<PersistentStoreCoordinator> CXDBManager::persistentStoreCoordinator()
{
    // Made once; later calls return the same coordinator even when its store failed to open, so
    // the problem is reported only once.
    if (!m_coordinator) {
        m_coordinator = std::make_shared<PersistentStoreCoordinator>(managedObjectModel());
        const QString path = applicationDocumentsDirectory() + QLatin1Char('/') + QLatin1String(kStoreFileName);
        QString error;
        const bool opened = m_coordinator->addSQLiteStore(path, &error);
        if (!opened)
            qCWarning(lcEngine, "Unresolved error %s, %s", qPrintable(error), qPrintable(QString(QLatin1String(kStoreFileName))));
        // Called even when the store opened, since it may have opened read-only, as a newer
        // version's, or after being moved aside.
        reportStoreProblem(*m_coordinator, opened);
    }
    return m_coordinator;
}

void CXDBManager::reportStoreProblem(const PersistentStoreCoordinator& coordinator, bool opened)
{
    QString problem;
    // Checked first, so a full disk with a failed open posts nothing here, not the cannot-open
    // message.
    if (coordinator.isDiskFull())
        return; // told as every full disk is, by the observer of the shared file
    // The first case that holds decides: opened, read-only and moved aside gives only the
    // read-only message; no case leaves the problem empty and nothing is posted.
    if (!opened)
        problem = QStringLiteral("遥控器数据文件无法打开：遥控器和设置都无法保存。");
    else if (coordinator.isWrittenByNewerVersion())
        problem = QString::fromUtf8(kNewerStoreMessage);
    else if (coordinator.isReadOnly())
        problem = QStringLiteral("遥控器数据文件只读：已保存的遥控器可以使用，但无法保存新的更改。");
    else if (coordinator.wasRebuilt())
        return; // told as every rebuild is, by the observer of the rebuilt file
    else if (!coordinator.movedAsidePath().isEmpty())
        problem = QStringLiteral("遥控器数据文件已损坏，已另存备份并新建数据文件。");
    if (!problem.isEmpty())
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(kStoreProblemNotification), problem);
}

ManagedObjectContext& CXDBManager::managedObjectContext()
{
    // Making the context is what builds the stack: it asks for the coordinator, which asks for the
    // model.
    if (!m_context)
        m_context = std::make_unique<ManagedObjectContext>(persistentStoreCoordinator());
    return *m_context;
}

void CXDBManager::saveContext()
{
    ManagedObjectContext& context = managedObjectContext();
    QString error;
    if (context.hasChanges() && !context.save(&error))
        qCWarning(lcEngine, "Unresolved error %s", qPrintable(error));
}

ManagedObjectContext& CXDBManager::context()
{
    // Goes through the seam's manager, so an installed replacement serves this too.
    return sharedDBManager().managedObjectContext();
}
