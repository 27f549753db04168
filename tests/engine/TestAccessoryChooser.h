#pragma once

#include <memory>
#include <vector>

#include "engine/AccessoryChooser.h"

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
        int showType = -1;
        std::vector<int> showTypes; // every mode set, in order
    };

    explicit TestAccessoryChooser(std::shared_ptr<Log> log)
        : m_log(std::move(log))
    {
        ++m_log->made;
    }

    void setShowType(int showType) override
    {
        m_log->showType = showType;
        m_log->showTypes.push_back(showType);
    }
    [[nodiscard]] int showType() const override { return m_log->showType; }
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

    // Registers a factory of test choosers and returns their shared log.
    static std::shared_ptr<Log> install()
    {
        auto log = std::make_shared<Log>();
        AccessoryChooser::setFactory([log] { return std::make_unique<TestAccessoryChooser>(log); });
        return log;
    }

private:
    std::shared_ptr<Log> m_log;
};

} // namespace corvex::test
