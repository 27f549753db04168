#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>

class ProgramWeiBo; // one Weibo post; the news screens define and fill it

// One broadcast of a programme as the programme detail knows it: channel, programme, start and
// length, pictures, introductions, the channel's live stream, quiz flag, column, Weibo posts and
// share data. Reservations store it. Texts start null ("no value"), numbers 0, flags false.
//
// Declared here, below the guide, because the app database stores reservations from it; the
// guide includes it through guide/models/LiveProgram.h.
class LiveProgram {
public:
    using WeiboList = QList<std::shared_ptr<ProgramWeiBo>>;

    static constexpr quint64 kNoPictureTag = ~quint64(0);

    quint64 cid = 0;              // channel id; set by the builder before parsing
    quint64 pid = 0;
    QString channel_name;
    QString channel_icon;
    QString channel_controlId;    // the channel's control number as text
    qint64 epg_id = 0;            // schedule entry id; set by the schedule's reservation path
    quint64 ep_id = 0;            // episode id
    QString pgm_name;
    QString broadcast_time;       // "yyyy-MM-dd HH:mm:ss"
    QString shortBroadcast_time;  // "HH:mm"
    quint64 curr_duration = 0;    // seconds
    QString img_src;              // first programme picture
    quint64 img_tag = 0;          // 0 landscape, 1 portrait, kNoPictureTag for no picture
    QString m_details;            // programme introduction
    QString lm_details;           // column introduction
    QString ep_details;           // episode introduction
    QString videos_url;           // live stream of the record's channel
    QString img_v_src;            // poster picture
    bool is_guess = false;        // the programme has an interactive quiz
    quint64 lid = 0;              // column id
    QString column_name;
    // Shared on purpose: the Weibo list is handed this same list and fills and empties it.
    std::shared_ptr<WeiboList> marrWeibos = std::make_shared<WeiboList>();
    QJsonObject dicShares;        // "image", "title", "content", "pgm_url", "wb_*" ...

    // Fills the fields from a "pgm_details" answer. Every field it handles is assigned in both
    // of its branches, so parsing a second answer replaces them all. Set cid first to get the
    // channel's live stream.
    void parseLivePgmDetail(const QJsonObject& details);

    // true for non-empty text, lists and dictionaries, and for numbers and flags; false for
    // null, absence and empty text, lists and dictionaries.
    [[nodiscard]] static bool isHaveContents(const QJsonValue& value);
};
