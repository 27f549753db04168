#include "data/DBHelper.h"
#include "engine/CXDBManager.h"
#include "engine/RemoteDevice.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "tests/data/DBHelperTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The app's stack and the engine's on the one file.
class TwoStacks : public DBHelperTest {
protected:
    corvex::Scoped<CXDBManager> engineStack{nullptr}; // opened in this test's data root on first use

    // What a third connection on the file finds committed (another process would see this).
    static int committedInteracts()
    {
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(DBHelper::instance().managedObjectModel());
        EXPECT_TRUE(coordinator->addSQLiteStore(
            QDir(AppInfo::instance().documentsPath()).filePath(QString::fromLatin1(DBHelper::kStoreFileName))));
        ManagedObjectContext reader(coordinator);
        return reader.fetch<Interact>().size();
    }
};

TEST_F(TwoStacks, AnUncommittedAppRowNeitherBlocksNorShowsInTheEngine)
{
    EXPECT_FALSE(db().whetherHaveRemoteDevice());

    // The shake screen starts a row and has not saved it yet.
    auto pending = db().interactWithInteractId(0);
    pending->setProj_id(QStringLiteral("55"));
    pending->setTitle(QStringLiteral("摇一摇"));

    // Meanwhile the engine stores a remote and commits at once.
    CXDBManager& engine = CXDBManager::sharedDBManager();
    auto remote = engine.managedObjectContext().insert<RemoteDevice>();
    remote->setLocalDevice_id(QStringLiteral("20260101000000"));
    remote->setDevice_type(QStringLiteral("1"));
    QString error;
    ASSERT_TRUE(engine.managedObjectContext().save(&error)) << error.toStdString();

    // The engine's commit carried nothing of the app's pending row.
    EXPECT_EQ(committedInteracts(), 0);
    // The app sees the engine's committed remote, and its own row is still pending.
    EXPECT_TRUE(db().whetherHaveRemoteDevice());
    EXPECT_TRUE(db().managedObjectContext()->hasChanges());

    ASSERT_TRUE(db().saveNewInteract());
    EXPECT_EQ(committedInteracts(), 1);
    // And the engine's stack, which left its context alone, still saves after the app did.
    remote->setDevice_name(QStringLiteral("客厅机顶盒"));
    EXPECT_TRUE(engine.managedObjectContext().save(&error)) << error.toStdString();
}

// Whichever stack opens the shared file first finds its problem; the user hears of it once.
TEST_F(TwoStacks, ABrokenFileFoundByTheAppsStackIsToldOnce)
{
    const QString path = QDir(AppInfo::instance().documentsPath()).filePath(QString::fromLatin1(DBHelper::kStoreFileName));
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x5a'));
    }
    QStringList messages;
    NotificationCenter::defaultCenter().addObserver(nullptr, QLatin1String(CXDBManager::kStoreProblemNotification),
                                                    [&](const Notification& note) { messages << note.object.toString(); });
    EXPECT_FALSE(db().whetherHaveRemoteDevice()); // the app's stack opens the file first
    EXPECT_TRUE(CXDBManager::context().fetch<RemoteDevice>().isEmpty());
    EXPECT_EQ(messages, QStringList{QStringLiteral("遥控器数据文件已损坏，已另存备份并新建数据文件。")});
}

} // namespace
