#pragma once

#include "guide/reservations/SheetShareContent.h"
#include "platform/core/Seam.h"
#include "platform/ui/NavigationController.h"

#include <QPointer>

#include <functional>

// The guide's slot for the app's sharing helper: it opens the sheet with the content and
// reports how it ended, and it carries the navigation stack on which a schedule opened from the
// live list pushes its programme details. The app installs its sharing helper here; until then
// (and in tests that record what was shared) this stand-in answers that nothing was shared.
class ShareSheet {
public:
    enum class Outcome { Success, Failure, Cancelled };
    using Completion = std::function<void(Outcome outcome)>;

    virtual ~ShareSheet() = default;

    [[nodiscard]] static ShareSheet& instance();
    [[nodiscard]] static corvex::Seam<ShareSheet>& seam();

    // Calls done once, on the main thread.
    virtual void showShareSheet(const SheetShareContent& content, Completion done);

    // Set by the live list before it pushes a schedule, cleared by a detail that presents one.
    [[nodiscard]] NavigationController* navigationController() const { return m_navigationController; }
    void setNavigationController(NavigationController* navigation) { m_navigationController = navigation; }

private:
    QPointer<NavigationController> m_navigationController;
};
