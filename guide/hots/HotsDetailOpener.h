#pragma once

#include <functional>
#include <optional>

#include "app/base/ProviderModel.h"
#include "data/records/ChannelModel.h"

class ViewController;

// Where the hot sections page hands an item to open its programme detail (without the schedule
// button, with the channel shown). Unless an opener is registered here, the guide's programme
// detail slot opens it. Tests put a recorder in for their lifetime.
class HotsDetailOpener final {
public:
    using Opener = std::function<void(const ChannelModel& item, const std::optional<ProviderModel>& provider, ViewController* from)>;

    static void setOpener(Opener opener);
    static void open(const ChannelModel& item, const std::optional<ProviderModel>& provider, ViewController* from);

    class Scoped final {
    public:
        explicit Scoped(Opener opener);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Opener m_previous;
    };
};
