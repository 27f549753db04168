#pragma once

#include <QString>

// One day of the programme guide's week strip, as getCurrentWeekDate fills it.
struct WeekDay {
    QString date;     // the day's moment, "yyyy-MM-dd HH:mm:ss" in the server's zone
    QString year;     // "2016"
    QString monthNum; // "3" (no leading zero)
    QString day;      // "1" (no leading zero)
    QString month;    // "三月"
    QString week;     // "周一"
    QString weekNum;  // "1" for Monday to "7" for Sunday
    bool isCurrrentDay = false;
};
