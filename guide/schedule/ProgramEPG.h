#pragma once

#include <QJsonObject>
#include <QString>

// One programme of a channel's schedule, read from one "epg_list" item.
class ProgramEPG {
public:
    static constexpr auto kNoData = "暂无数据";

    QString time;      // start "yyyy-MM-dd HH:mm:ss"; "暂无数据" for a null start
    QString shortTime; // "HH:mm" of time, or "00:00"
    QString title;     // "暂无数据" for a null name
    qint64 pid = 0;
    bool isLive = false;
    qint64 epg_id = 0;
    QString img;

    [[nodiscard]] static ProgramEPG parsePgmEPGWithPgmEPGDatas(const QJsonObject& item);
    // "HH:mm" of a start text of at least 17 characters, else "00:00".
    [[nodiscard]] static QString shortTimeOf(const QString& time);
};
