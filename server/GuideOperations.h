#pragma once

#include "server/StandInServer.h"

#include <QDate>

// The guide, channel and operator side of the stand-in server: answers made from the sample
// channel table of the Beijing operators (data/default.json), with programme times dated from
// the request's "pdate", and the city, schedule and section lists keyed by their parameter.
class GuideOperations final {
public:
    // Registers the made answers on the server (its lifetime must cover the handlers').
    static void install(StandInServer& server);

    // "channel_info": the records of the asked ids ("cid", comma-separated) that the sample
    // table knows; unknown ids are left out.
    [[nodiscard]] static StandInResponse channelInfo(const StandInServer& server, const StandInRequest& request);
    // "default": the channel table of "prov_id"; an unknown operator has none.
    [[nodiscard]] static StandInResponse defaultList(const StandInServer& server, const StandInRequest& request);
    // "epg_list": the schedule of channel "cid" on the day of "pdate": a day of programmes in
    // Beijing time from midnight to midnight with the one airing now marked live; every fifth
    // channel's day has a row without a start and one without a name. The channel lists
    // ("default", "channel_info") take what is on at "pdate" from the same schedule.
    [[nodiscard]] static StandInResponse epgList(const StandInServer& server, const StandInRequest& request);
    // "category_type": the channels of a category, which is a channel group ("category_list":
    // 央视 1, 卫视 2, 地方 3, 高清 5, and 购物 6 with no channels).
    // "search_channel": the channels whose name holds one of the keyword's words.
    [[nodiscard]] static StandInResponse channelsOfCategory(const StandInServer& server, const StandInRequest& request);
    [[nodiscard]] static StandInResponse searchChannel(const StandInServer& server, const StandInRequest& request);
    // "pgm_details": the sample record of programme "rid" (type "1"), or the programme of the
    // hot section with that id; for a schedule row's column ("column_id", type "1") or a schedule
    // entry (type "0", rid its "epg_id") the showing of that row on that row's day; for anything
    // else the plain record carrying that id.
    // Records 101 (news, quiz, live stream), 201 (neither), 301 (news, virtual) and 401 (quiz)
    // cover the detail's bar shapes.
    [[nodiscard]] static StandInResponse programDetail(const StandInServer& server, const StandInRequest& request);

    // The "epg_id" of a schedule entry: channel, day (Beijing) and row of the day (0 starts at
    // midnight). Each entry of each day has its own.
    [[nodiscard]] static qint64 scheduleEntryId(int channel, const QDate& day, int row);
};
