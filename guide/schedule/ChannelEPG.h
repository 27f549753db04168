#pragma once

#include <QString>

// What a schedule is opened for: the channel, the schedule entry to bring into view, the day
// ("yyyy-MM-dd"; empty means today) and the title of the screen.
class ChannelEPG {
public:
    quint64 cid = 0;
    quint64 epg_id = 0;
    QString pdate;
    QString title;
};
