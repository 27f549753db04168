#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The stand-in's IR code library: the 14 device types, the brands of each type, and the
// candidate remotes of every brand with their key maps. The codes are generated from real
// protocol timings (NEC, RC-5, SIRC); every third remote is stored scrambled with the
// configured alphabet, as the real library keeps part of its codes. The content is fixed, so
// tests can name remotes and code sets: the first remote has code set 1001, the next 1002 ...
// After those come the remotes the app ships in its resources (the first-run remotes and the
// samples of `make run`), served as the resources hold them under their own brands.
class CodeLibraryCatalog final {
public:
    static constexpr int kFirstCodeset = 1001;

    // linkBase: the server's base URL, used in share links, pictures and help pages.
    CodeLibraryCatalog(const QString& alphabet, const QString& linkBase);

    // Device-type elements {"tid", "name", "en_name"}.
    [[nodiscard]] QJsonArray deviceTypes() const;
    // Brand elements {"bid", "name", "common"} of one type (empty for an unknown type).
    [[nodiscard]] QJsonArray brands(int type) const;
    // Remote records of one brand and type, in candidate order.
    [[nodiscard]] QJsonArray remotes(int bid, int type) const;
    [[nodiscard]] std::optional<QJsonObject> remote(const QString& rid) const;
    [[nodiscard]] std::optional<QJsonObject> remoteByCodeset(qint64 codeset) const;
    // Module elements configured for the remote with this enterId ("_rc@type@brand@rid"),
    // nothing when the enterId is not of that form.
    [[nodiscard]] std::optional<QJsonArray> modules(const QString& appId, const QString& enterId) const;
    // The accessory list {"result", "shop_url", "version"}.
    [[nodiscard]] QJsonObject accessories() const;

    // The generated remotes, code sets kFirstCodeset to kFirstCodeset + generatedCount() - 1.
    [[nodiscard]] int generatedCount() const { return m_generated; }

private:
    struct Remote {
        int type = 0;
        int bid = 0;
        QJsonObject record;
    };
    void build();
    void addShippedRemotes();

    QString m_alphabet;
    QString m_linkBase;
    QList<Remote> m_remotes;
    int m_generated = 0;
    QHash<QString, int> m_byRid;
    QHash<qint64, int> m_byCodeset;
};
