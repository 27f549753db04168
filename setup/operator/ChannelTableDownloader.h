#pragma once

#include "helpers/ProviderHelper.h"

#include <QtGlobal>

// How ProviderHelper downloads an operator's default channel table: the "default" request for
// the operator id, an array answer merged into the app's database under that same id (whatever
// the helper's operator is by then) and announced with "AreaChannelDidUpdateNotification";
// anything else stores and announces nothing. The completion runs exactly once, whether or not
// the helper that asked still exists. Installed by installSetup().
class ChannelTableDownloader final {
public:
    static constexpr auto kAreaChannelDidUpdateNotification = "AreaChannelDidUpdateNotification";

    ChannelTableDownloader() = delete;

    static void download(qint64 providerId, ProviderHelper::Completion complete);
    static void install();
};
