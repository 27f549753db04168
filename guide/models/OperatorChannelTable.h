#pragma once

#include "helpers/ProviderModel.h"

#include <QString>

#include <optional>

// Whether the remote's TV operator carries a channel, and under which number, by the operator's
// stored channel table. A number from elsewhere (a reservation's, a hot section's, the server's
// own, one kept before the user renumbered the channel in the channel editor or chose another
// operator) keyed on the box switches the TV to some other channel: every switch asks here at
// the moment of the tap instead.
namespace OperatorChannelTable {

inline constexpr auto kNotCarriedFormat = "%1不在%2的频道表中";

// What a switch to a channel does now.
struct Switch {
    enum class Kind {
        Send,       // key `number` on the box
        NotCarried, // say `notCarriedText` and send nothing
        Unknown,    // nothing knows the channel's number
    };
    Kind kind = Kind::Unknown;
    quint64 number = 0;
    QString notCarriedText;
};

// True when the operator's table is stored and has no row of the channel; false without an
// operator, without a stored table (nothing is known) or without a channel id.
[[nodiscard]] bool lacksChannel(quint64 cid, const std::optional<ProviderModel>& provider);
// "湖南卫视不在华数电视的频道表中".
[[nodiscard]] QString notCarriedText(const QString& channelName, const ProviderModel& provider);

// The operator whose box a switch reaches: the one the current remote (the one the codes go
// through) was set up with, else the one the opener of the screen handed over; none when
// neither has one.
[[nodiscard]] std::optional<ProviderModel> currentOperator(const std::optional<ProviderModel>& opener);
// The switch to channel `cid`: the number of the operator's stored row of the channel, as the
// channel editor left it; not carried when the operator's table is stored without the
// channel; else the number the opener handed over (Unknown when that is 0).
[[nodiscard]] Switch switchFor(quint64 cid, const QString& channelName, quint64 handedNumber,
                                      const std::optional<ProviderModel>& opener);

} // namespace OperatorChannelTable
