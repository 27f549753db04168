#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

// A reminder handed to the platform's scheduler: when it fires, what it says and what it
// carries back to the app when it arrives. A null fire date means "not set".
struct LocalNotification {
    qint64 identifier = 0; // given by the scheduler
    QDateTime fireDate;
    QTimeZone timeZone;
    bool repeats = false;
    bool defaultSound = true;
    QString alertAction;
    QString alertBody;
    QVariantMap userInfo;
};
