#pragma once

#include "helpers/ProviderModel.h"
#include "platform/core/Registry.h"

#include <QJsonObject>
#include <QVariantMap>

#include <functional>
#include <optional>

// The TV operator choice and the download of an operator's default channel table.
class ProviderHelper final {
public:
    using Completion = std::function<void(bool stored)>;
    // Downloads and stores the channel table of an operator id, then reports whether it was
    // stored (exactly once). Filled in by the data services, which own the request and tables.
    using ChannelTableDownloader = std::function<void(qint64 providerId, Completion complete)>;
    // The downloader in use; a test scopes it with corvex::Scoped<ProviderHelper::DownloaderRegistry>.
    struct DownloaderTag;
    using DownloaderRegistry = corvex::Registry<DownloaderTag, ChannelTableDownloader>;

    // Keeps the chosen operator under "ProviderInfoKey". A "shop" dictionary in it brings its
    // "app_id" as the partner app id; without one the partner app id is dropped, except in
    // "business" editions, which keep theirs.
    static void saveProvider(const QVariantMap& dictionary);
    static void saveProvider(const QJsonObject& dictionary);

    // The operator whose table updateAreaChannel downloads.
    std::optional<ProviderModel> provider;

    // Downloads the default channel table of provider; false without an operator or a downloader.
    // The id is taken when called, so changing provider later moves nothing.
    void updateAreaChannel(Completion complete) const;
};
