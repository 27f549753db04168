#pragma once

#include <QString>
#include <QVariantMap>

// The test-key table of the add-remote wizard: for a key name, the label, the picture of the test
// button and the instruction texts ("name", "image", "tips_clicked", "tips_longPressed"). It is
// the resource "RemoteTestDatas.plist", read once.
class RDRemoteDataManager final {
public:
    [[nodiscard]] static RDRemoteDataManager& sharedInstance();

    // Reads the table from the property-list file at path (a missing or unreadable file leaves
    // the table empty).
    explicit RDRemoteDataManager(const QString& path);

    // The entry of the key with every "_r" taken out of its name; empty when there is none.
    [[nodiscard]] QVariantMap getTestViewDatasForKey(const QString& key) const;
    [[nodiscard]] bool hasTable() const { return m_loaded; }

private:
    QVariantMap m_dictRemoteDatas;
    bool m_loaded = false;
};
