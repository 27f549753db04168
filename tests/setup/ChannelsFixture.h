#pragma once

#include "helpers/AppConfigure.h"
#include "helpers/ProviderModel.h"
#include "data/DBHelper.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ProgressOverlay.h"
#include "server/ContentOperations.h"
#include "tests/engine/screens/FacadeScopes.h"
#include "tests/setup/SetupScopes.h"
#include "tests/support/ScreenTest.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The setup screens with the stand-in server answering the content road, the city chosen, and
// helpers that store channel rows and area lists in the fresh app database.
class ChannelsTest : public corvex::test::ScreenTest, protected FacadeScopes, protected SetupScopes {
protected:
    static constexpr qint64 kCity = 85;
    static constexpr qint64 kHuashu = 301;

    void SetUp() override
    {
        ScreenTest::SetUp();
        setUpSetup(window(), Panels::Absent);
        ContentOperations::install(server);
        UserDefaults::standardUserDefaults().setInteger(kCity, QString::fromLatin1(AppConfigure::kCityIdKey));
    }
    void TearDown() override
    {
        corvex::test::advance(4); // with the base's second, overlays and animations end on this test's clock
        tearDownSetup();
        ScreenTest::TearDown();
    }

    static DBHelper& db() { return DBHelper::instance(); }

    static ProviderModel huashu()
    {
        ProviderModel model;
        model.provider = QStringLiteral("华数电视");
        model.prov_id = kHuashu;
        model.area_id = kCity;
        model.area_name = QStringLiteral("杭州");
        model.cooperate = 1;
        model.local_type = QStringLiteral("1");
        return model;
    }

    static ChannelPtr storeChannel(qint64 cid, qint64 providerId, const QString& name, qint64 status = 0,
                                   qint64 controlId = 0, qint64 orderId = 0, const QString& tag = QStringLiteral("1"))
    {
        ChannelPtr channel = db().insertChannel();
        channel->setCid(cid);
        channel->setProviderId(providerId);
        channel->setString(QStringLiteral("name"), name);
        channel->setString(QStringLiteral("tagId"), tag);
        channel->setStatus(status);
        channel->setControlId(controlId);
        channel->setOrderId(orderId);
        return channel;
    }

    // The ids listed in the operator's area list of a tag.
    static QStringList areaIds(qint64 providerId, const QString& tag)
    {
        const AreaChannelPtr row = db().areaChannelWithTagIds(tag, providerId);
        return row ? row->channelIds().split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    }

    static ChannelPtr stored(qint64 cid, qint64 providerId) { return db().channelWithCid(cid, providerId); }

    // From now on the store refuses `operation` (INSERT, UPDATE, DELETE) on `table`, as a full
    // disk or a store held by another program would; false when the refusal could not be set.
    static bool refuseWrites(const QString& operation, const QString& table)
    {
        return runRaw(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(operation, table))
            .isValid();
    }

    // A column of a channel's row as the file holds it, read past the app's context.
    static QVariant storedValue(qint64 cid, qint64 providerId, const QString& column)
    {
        return runRaw(QStringLiteral("SELECT %1 FROM Channel WHERE cid = %2 AND providerId = %3").arg(column).arg(cid).arg(providerId));
    }

    // Waits until the stand-in answered `count` requests of c, then lets the answers arrive.
    bool waitAnswered(const QString& c, int count = 1)
    {
        const bool ok = corvex::test::waitUntil([&] { return answered(c).size() >= count; });
        settle();
        return ok;
    }

    static void settle()
    {
        corvex::test::processEvents(50);
        corvex::test::advance(0.1);
        corvex::test::processEvents(10);
    }

    // Runs one statement on a connection of its own; the first column of its first row, true
    // for a statement without rows, invalid on failure.
    static QVariant runRaw(const QString& statement)
    {
        const QString name = QStringLiteral("raw");
        QVariant result;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            raw.setDatabaseName(db().persistentStoreCoordinator()->storePath());
            if (raw.open()) {
                QSqlQuery query(raw);
                if (query.exec(statement))
                    result = query.next() ? query.value(0) : QVariant(true);
            }
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }

    [[nodiscard]] static QString overlayText() { return ProgressOverlay::shared().status(); }
    [[nodiscard]] static ProgressOverlay::Kind overlayKind() { return ProgressOverlay::shared().kind(); }
};
