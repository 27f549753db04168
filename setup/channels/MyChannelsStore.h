#pragma once

#include "data/db/Channel.h"
#include "data/records/ChannelModel.h"

#include <QList>

#include <functional>
#include <optional>

// "My channels" of one TV operator as the store holds them: the operator's Channel rows with
// status below 4 (liked and hidden are marks on a row; 4 and above is a row the user took out,
// its marks kept for its return). Reads them in the user's order and saves each edit of them as
// one commit; a commit the store refuses is told to the user and leaves the store as it was.
class MyChannelsStore final {
public:
    // Added to a row's status when the user takes it out of my channels.
    static constexpr qint64 kRemovedOffset = 4;
    enum class Toggle { Added, Removed, Unsaved };

    explicit MyChannelsStore(qint64 providerId);

    // The rows of the operator's table that are mine, by order value and then number; none
    // when the store cannot be read.
    [[nodiscard]] std::optional<QList<ChannelPtr>> myChannels() const;
    // The listed channels that are mine.
    [[nodiscard]] QList<ChannelModel> mineAmong(const QList<ChannelModel>& list) const;
    // The operator's row of that id (the last one), from a fresh snapshot.
    [[nodiscard]] ChannelPtr channelById(qint64 cid) const;

    // Makes one edit of the rows and saves it as one commit; false (and the user told) when
    // the store refuses it.
    static bool saveEdit(const std::function<void()>& edit);
    // Puts the listed channel into my channels, or takes it out (a removal keeps its marks); a
    // channel new to the operator's table comes after `lastOrder` with the next free number.
    Toggle toggle(const ChannelModel& model, qint64 lastOrder) const;

private:
    [[nodiscard]] QList<ChannelPtr> operatorRows() const;

    qint64 m_providerId = 0;
};
