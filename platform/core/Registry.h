#pragma once

#include "platform/core/Seam.h"

#include <memory>

namespace corvex {

// One value a folder's install function puts in place for a lower folder to call (a rule, a
// maker, an action), on a seam like every replaceable shared instance: the app fills the seam's
// own registry, a test scopes one of its own with corvex::Scoped<...Registry> so that what it
// (or an install function it calls) registers goes when the test ends. Tag tells registries of
// one value type apart.
//
//     using DownloaderRegistry = corvex::Registry<struct DownloaderTag, Downloader>;
//     DownloaderRegistry::current() = makeDownloader();    // in install...()
//     corvex::Scoped<DownloaderRegistry> downloader;          // in a test
template <class Tag, class Value>
class Registry final {
public:
    // The value in the registry in use (empty until something is put there).
    [[nodiscard]] static Value& current() { return seam().get()->m_value; }

    [[nodiscard]] static Seam<Registry>& seam()
    {
        static Seam<Registry> seam([] { return std::make_shared<Registry>(); });
        return seam;
    }

private:
    Value m_value{};
};

} // namespace corvex
