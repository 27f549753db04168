#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/core/Seam.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/PersistentStoreCoordinator.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

// The engine's store stack: its model (the engine's entities), its coordinator on
// "CorVexTV 3.sqlite" in the documents folder, and its single main-thread context. The app's
// database helper opens the same file through a stack of its own; each commits only its own
// changes and sees the other's once they are saved.
//
// The stack is made on the first use of the context. When the file cannot be opened the stack
// stays without a store: fetches then give nothing and saves fail; the user is told once.
class CXDBManager final {
public:
    static constexpr auto kStoreFileName = "CorVexTV 3.sqlite";
    // Posted once when the store was opened read-only (a newer version's among them), a broken one was replaced by a fresh
    // store, or none could be opened; the object is the message for the user.
    static constexpr auto kStoreProblemNotification = "CXDBStoreProblemNotification";
    // What the user is told of a store found damaged inside (at opening, after an unclean end,
    // or by a read or save answered "malformed") and rebuilt from what could be read.
    static constexpr auto kStoreRebuiltMessage = "遥控器数据文件内部已损坏，已另存备份，并用可读取的数据重建。";
    // What the user is told of a store a newer version of the app wrote: read, never written.
    static constexpr auto kNewerStoreMessage = "遥控器数据文件由更新版本的应用写入：已保存的遥控器可以使用，但本版本不会写入更改。";
    // What the user is told when a save of the shared file found the disk full (nothing of it
    // was written); not the same as a read-only store.
    static constexpr auto kDiskFullMessage = "存储空间已满：刚才的更改未能保存，请清理空间后再试。";
    // Posts the problem of a store just added (`opened`: what adding it answered), when it has
    // one. Every stack on the shared file tells through here, in the same words.
    static void reportStoreProblem(const PersistentStoreCoordinator& coordinator, bool opened);

    // The installed instance, made on first use (in the data root of that moment); the first
    // model URL given is kept.
    static CXDBManager& sharedDBManagerWithDBURL(const QUrl& dbURL);
    static CXDBManager& sharedDBManager();
    // The shared manager's context, where the engine's records are read and written.
    [[nodiscard]] static ManagedObjectContext& context();
    [[nodiscard]] static corvex::Seam<CXDBManager>& seam();

    // The engine's entities, for any stack that opens the shared file.
    [[nodiscard]] static QList<EntityDescriptionPtr> engineEntities();
    [[nodiscard]] static QString applicationDocumentsDirectory();

    explicit CXDBManager(QUrl dbURL);
    ~CXDBManager();

    CXDBManager(const CXDBManager&) = delete;
    CXDBManager& operator=(const CXDBManager&) = delete;

    // The URL the app names its object model by. The model itself is defined in code.
    [[nodiscard]] QUrl dbURL() const { return m_dbURL; }
    void setDbURL(const QUrl& url) { m_dbURL = url; }

    [[nodiscard]] std::shared_ptr<const ObjectModel> managedObjectModel();
    [[nodiscard]] std::shared_ptr<PersistentStoreCoordinator> persistentStoreCoordinator();
    [[nodiscard]] ManagedObjectContext& managedObjectContext();
    // Saves when there are changes; a failure is logged.
    void saveContext();

private:
    QUrl m_dbURL;
    std::shared_ptr<const ObjectModel> m_model;
    std::shared_ptr<PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<ManagedObjectContext> m_context;
    // Tells a rebuild of the shared file, whichever stack found the damage.
    std::weak_ptr<NotificationCenter> m_rebuiltCenter;
    quint64 m_rebuiltObserver = 0;
    quint64 m_diskFullObserver = 0;
};
