#pragma once

#include <QJsonObject>
#include <QString>

class Channel;

// A TV channel with what it shows now, or one item of a hot section: the value the guide hands
// from screen to screen and the data services read (the hot-section merge, sharing). Pure data:
// numbers start at 0, flags at false and texts null ("nothing"), which is not the same as "".
//
// It is declared here, below the guide, because the app database takes it as an argument; the
// guide's own header guide/models/ChannelModel.h is where its screens include it from.
class ChannelModel {
public:
    quint64 cid = 0;          // channel id of the content server
    QString name;
    QString icon;             // logo URL
    quint64 pid = 0;          // programme id of the current programme
    quint64 epgId = 0;        // EPG entry of the current programme
    quint64 controlId = 0;    // number keyed on the set-top-box remote
    QString curPGMTime;       // "yyyy-MM-dd HH:mm:ss", Beijing time
    quint64 curPGMLength = 0; // seconds
    QString curPGMName;
    qint64 sectionId = 0;     // hot section (column) id
    QString sectionName;
    QString playTime;         // play date text of a hot-section item, as sent
    QString replayTime;       // replay date text, as sent
    qint32 imageType = 0;     // 0 no picture, 1 picture, 2 picture with a tag
    QString imageStr;         // picture URL
    QString tagId;            // group digits "1".."5", comma-separated
    QString playUrl;          // live stream URL
    bool display = false;     // the server's default for showing a hot section
    QString deadline;         // the server's deadline of a hot section, "yyyy-MM-dd HH:mm:ss"

    // One item of a hot-section ("rec_lanmu") answer; missing keys leave fields at their start
    // values. Numbers may arrive as numbers or as decimal text.
    [[nodiscard]] static ChannelModel initWithDictionary(const QJsonObject& item);

    // A stored channel row: ids, texts, the start printed in Beijing time, the length. The
    // section, picture and hot-section fields keep their start values.
    [[nodiscard]] static ChannelModel initWithChannel(const Channel& channel);
};
