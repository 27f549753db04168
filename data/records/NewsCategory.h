#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// One news category of a programme, as the programme's own record lists it. A negative id
// marks the news-video category. `sid` and `order` are kept for callers that sort or file
// categories; the parser leaves them 0.
class NewsCategory {
public:
    static constexpr qint64 NewsVideoCategoryId = -1;

    qint64 cid = 0;
    QString cname;
    bool display = false;
    qint64 sid = 0;
    qint64 order = 0;

    [[nodiscard]] bool isNewsVideo() const { return cid < 0; }

    // One category dictionary; a value that is not a dictionary gives nothing.
    [[nodiscard]] static std::optional<NewsCategory> initWithCategorys(const QJsonValue& category);
};
