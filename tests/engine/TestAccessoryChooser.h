#pragma once

#include "engine/AccessoryChooser.h"
#include "engine/AccessoryChooserFactory.h"

#include <memory>
#include <optional>
#include <vector>

namespace corvex::test {

// A chooser that only records what the connection manager asks of it. Its log outlives the
// chooser, which the manager owns.
class TestAccessoryChooser final : public AccessoryChooser {
public:
    struct Log {
        int made = 0;
        int presented = 0;
        int removed = 0;
        bool shown = false;
        std::optional<ChooserMode> mode;
        std::vector<ChooserMode> modes; // every mode set, in order
    };

    explicit TestAccessoryChooser(std::shared_ptr<Log> log)
        : m_log(std::move(log))
    {
        ++m_log->made;
    }

    void setMode(ChooserMode mode) override
    {
        m_log->mode = mode;
        m_log->modes.push_back(mode);
    }
    [[nodiscard]] ChooserMode mode() const override { return m_log->mode.value_or(ChooserMode::Help); }
    [[nodiscard]] bool isShown() const override { return m_log->shown; }
    void present() override
    {
        ++m_log->presented;
        m_log->shown = true;
    }
    void removeView() override
    {
        ++m_log->removed;
        m_log->shown = false;
    }

    // A factory of test choosers writing to log, to install with corvex::Scoped.
    [[nodiscard]] static std::shared_ptr<AccessoryChooserFactory> factory(const std::shared_ptr<Log>& log)
    {
        return std::make_shared<AccessoryChooserFactory>([log] { return std::make_unique<TestAccessoryChooser>(log); });
    }

private:
    std::shared_ptr<Log> m_log;
};

} // namespace corvex::test
