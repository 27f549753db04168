#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The social platforms of the share sheet, in the order the sheet lists them.
enum class SharePlatform { WeChatSession, WeChatTimeline, QQ, SinaWeibo, Mail, Sms };

// What one platform receives; platforms without an entry of their own get the default.
struct SharePlatformUnit {
    SharePlatform platform = SharePlatform::WeChatSession;
    QString subject;  // mail only
    QString content;  // text, or the HTML body for mail
    QString title;
    QString url;
    bool isHtml = false;
    bool attachesImage = true;
};

// Everything the share sheet is opened with: the platforms, the default content record and the
// per-platform replacements. The picture travels as JPEG.
struct SheetShareContent {
    QList<SharePlatform> platforms;
    QString content;            // the combined text
    QString defaultContent;
    QByteArray jpeg;
    QString title;
    QString url;
    QString description;
    QList<SharePlatformUnit> units;
};
