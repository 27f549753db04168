#pragma once

#include "platform/core/Seam.h"

#include <QString>

#include <functional>

class WebPageProcess;

// Makes the helper process for a hidden web page. The app's own, unless replaced, runs the
// helper found next to the program; where there is none, make() gives nothing and the page is
// loaded in the app's process, as a shown page is. Tests install another with corvex::Scoped:
// none(), or one on a program of their choice.
class WebPageProcessFactory final {
public:
    using Make = std::function<WebPageProcess*()>;

    explicit WebPageProcessFactory(Make make);

    // A new process, not started yet; the caller owns it. Null when there is no helper.
    [[nodiscard]] WebPageProcess* make() const;

    // Runs `program` (null when it is empty).
    [[nodiscard]] static std::shared_ptr<WebPageProcessFactory> forProgram(const QString& program);
    // Never makes one: hidden pages are loaded in the app's process.
    [[nodiscard]] static std::shared_ptr<WebPageProcessFactory> none();

    [[nodiscard]] static corvex::Seam<WebPageProcessFactory>& seam();

private:
    Make m_make;
};
