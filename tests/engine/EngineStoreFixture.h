/*
 * Gives engine tests a store file under the test's data root, remote records with overridable
 * type, brand and keys, and a second persistence stack on the same SQLite file to see what another
 * connection reads. The fixture holds scoped instances of the image cache, database manager, host
 * settings and module-page request. The request's handler keeps each enter id and completion, so
 * tests decide when and how a request is answered.
 */
#pragma once

#include "engine/CXDBManager.h"
#include "engine/CXHostSettings.h"
#include "engine/ModulePageRequest.h"
#include "engine/RemoteDevice.h"
#include "platform/core/Scoped.h"
#include "platform/image/ImageCache.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A fresh engine store in the test's own documents folder, with the module-page request
// recorded instead of sent unless a test wires it.
class EngineStoreTest : public corvex::test::AppTest {
protected:
    static ManagedObjectContext& context() { return CXDBManager::sharedDBManager().managedObjectContext(); }
    // Built from dataRoot() on each call, so it follows the root set up for this test. The file
    // name contains a space.
    QString storePath() const { return dataRoot() + QStringLiteral("/Documents/CorVexTV 3.sqlite"); }

    // A remote record as the code library sends it.
    static QJsonObject record(const QString& rid, const QJsonValue& type = 2, const QString& brand = QStringLiteral("华视"),
                              QJsonObject keys = {})
    {
        // With no keys given, the record carries one power key with a source code, a display name
        // and a short code.
        if (keys.isEmpty())
            keys = {{QStringLiteral("power"), QJsonObject{{QStringLiteral("src"), QStringLiteral("1,38000,342,171,21,21")},
                                                          {QStringLiteral("kn"), QStringLiteral("电源")},
                                                          {QStringLiteral("short"), QStringLiteral("0408")}}}};
        QJsonObject dict{{QStringLiteral("rid"), rid},
                         {QStringLiteral("rmodel"), QStringLiteral("HV-42")},
                         {QStringLiteral("be_rc_type"), type},
                         {QStringLiteral("be_rmodel"), QStringLiteral("RC-1")},
                         {QStringLiteral("rdesc"), QStringLiteral("说明")},
                         {QStringLiteral("v"), 3},
                         {QStringLiteral("codeset"), 10021},
                         {QStringLiteral("shared_link"), QStringLiteral("http://m.example/irs/10021/tv")},
                         {QStringLiteral("rc_command"), keys}};
        // A null brand leaves out the name field, while an empty but non-null brand is still
        // written.
        if (!brand.isNull())
            dict.insert(QStringLiteral("name"), brand);
        return dict;
    }

    // A second stack on the same file, as the app's database helper opens it.
    struct OtherStack {
        std::shared_ptr<PersistentStoreCoordinator> coordinator;
        std::unique_ptr<ManagedObjectContext> context;
    };
    // Builds its own coordinator and context over the engine entities. A failed addSQLiteStore is
    // recorded as a test failure but does not stop the test, so the stack is returned either way.
    OtherStack otherStack() const
    {
        OtherStack stack;
        stack.coordinator = std::make_shared<PersistentStoreCoordinator>(
            std::make_shared<ObjectModel>(CXDBManager::engineEntities()));
        EXPECT_TRUE(stack.coordinator->addSQLiteStore(storePath()));
        stack.context = std::make_unique<ManagedObjectContext>(stack.coordinator);
        return stack;
    }

    // Enter ids in the order the requests were made. moduleCompletions holds each request's
    // completion at the same index.
    QStringList moduleRequests;
    QList<ModulePageRequest::Completion> moduleCompletions;
    corvex::Scoped<ImageCache> imageCache;
    corvex::Scoped<CXDBManager> dbManager{nullptr}; // opened in this test's data root on first use
    corvex::Scoped<CXHostSettings> hostSettings;
    // The handler ignores its first argument and sends nothing, so a completion runs only when a
    // test calls it.
    corvex::Scoped<ModulePageRequest> moduleRequest{std::make_shared<ModulePageRequest>(
        [this](const QString&, const QString& enterId, ModulePageRequest::Completion completion) {
            moduleRequests << enterId;
            moduleCompletions << std::move(completion);
        })};
};
