#pragma once

#include "helpers/ProviderModel.h"

#include <QString>

#include <optional>

// Whether the remote's TV operator carries a channel, by the operator's stored channel table. A
// number from elsewhere (a hot section's, the server's own) keyed on a remote whose operator has
// not the channel switches the TV to some other channel: the switch says so instead.
class OperatorChannelTable final {
public:
    OperatorChannelTable() = delete;

    static constexpr auto kNotCarriedFormat = "%1不在%2的频道表中";

    // True when the operator's table is stored and has no row of the channel; false without an
    // operator, without a stored table (nothing is known) or without a channel id.
    [[nodiscard]] static bool lacksChannel(quint64 cid, const std::optional<ProviderModel>& provider);
    // "湖南卫视不在华数电视的频道表中".
    [[nodiscard]] static QString notCarriedText(const QString& channelName, const ProviderModel& provider);
};
