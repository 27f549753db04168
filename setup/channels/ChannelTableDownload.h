#pragma once

#include <functional>

#include <QtGlobal>

// Downloads an operator's default channel table and merges it into the app database: an array
// answer is merged under the requested operator id, "AreaChannelDidUpdateNotification" is
// posted and the completion gets true; any other answer stores and posts nothing and gives
// false. The completion runs exactly once, on the main thread.
class ChannelTableDownload final {
public:
    using Completion = std::function<void(bool stored)>;
    static constexpr auto kAreaChannelDidUpdateNotification = "AreaChannelDidUpdateNotification";

    ChannelTableDownload() = delete;
    static void download(qint64 providerId, Completion complete);
};
