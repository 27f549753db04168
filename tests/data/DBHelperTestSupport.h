#pragma once

#include "data/DBHelper.h"
#include "platform/core/Scoped.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// A fresh app database in the test's own documents folder.
class DBHelperTest : public corvex::test::AppTest {
protected:
    static DBHelper& db() { return DBHelper::instance(); }

    static QJsonArray jsonArray(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).array(); }
    static QJsonObject jsonObject(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

    // The group's ids, sorted, so tests do not depend on the order the list keeps.
    static QStringList groupIds(qint64 providerId, const QString& digit)
    {
        const auto row = db().areaChannelWithTagIds(digit, providerId);
        QStringList ids = row ? row->channelIds().split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    template <class Rows>
    static QList<qint64> cids(const Rows& rows)
    {
        QList<qint64> list;
        for (const auto& row : rows) {
            list << row->cid();
        }
        return list;
    }

    corvex::Scoped<DBHelper> helper{nullptr}; // opened in this test's data root on first use
};
