#pragma once

#include <memory>

#include "platform/core/Seam.h"

namespace corvex {

// One value a folder's install function puts in place for a lower folder to call (a rule, a
// maker, an action), on a seam like every replaceable shared instance: the app fills the seam's
// own slot, a test scopes one of its own with corvex::Scoped<...Slot> so that what it (or an
// install function it calls) registers goes when the test ends. Tag tells slots of one value
// type apart.
//
//     using DownloaderSlot = corvex::Slot<struct DownloaderTag, Downloader>;
//     DownloaderSlot::current() = makeDownloader();    // in install...()
//     corvex::Scoped<DownloaderSlot> downloader;          // in a test
template <class Tag, class Value>
class Slot final {
public:
    // The value in the slot in use (empty until something is put there).
    [[nodiscard]] static Value& current() { return seam().get()->m_value; }

    [[nodiscard]] static Seam<Slot>& seam()
    {
        static Seam<Slot> seam([] { return std::make_shared<Slot>(); });
        return seam;
    }

private:
    Value m_value{};
};

} // namespace corvex
