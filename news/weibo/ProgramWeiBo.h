#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

// One Weibo post of a programme as the content server sends it ("pgm_weibo"), with the post it
// reposts when "retweeted_status" holds one.
class ProgramWeiBo final {
public:
    // `topic_type`: where the post comes from.
    static constexpr qint32 kTencentWeibo = 1;
    static constexpr qint32 kSinaWeibo = 2;

    // Fills every field from one post of the answer's "weibo_list".
    void parseWeiboForWeiboInfos(const QJsonObject& infos);
    // The time text from its sixth character on ("2016-05-12 20:00" gives "05-12 20:00"); empty
    // for a text shorter than six characters.
    [[nodiscard]] static QString shortTopicTime(const QString& topicTime);

    QString topic_user_id;
    QString topic_user_photo;
    QString topic_user_name;
    QString topic_text;
    QString topic_id;
    QString topic_time;
    QString short_topic_time;
    QString topic_from;
    qint32 topic_type = 0;
    QString thumbnail_pic;
    QString bmiddle_pic;
    QString original_pic;
    bool isHaveOriginal = false;
    QString original_id;
    QString original_text;
    QString original_time;
    QString original_from;
    qint32 original_type = 0;
    QString original_user_id;
    QString original_user_name;
    QString original_user_photo;
};
