#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The help pages of the add-remote screens under "/help/all/ios/1002/": the accessory, device
// type and brand steps (10300, 10400, 10600), the test page of every device type (10700 to
// 10713), the connection guide (10200) and the feedback page ("feedback").
class StandInHelpPages final {
public:
    // The page's HTML, or nothing for a name the site does not have.
    [[nodiscard]] static std::optional<QByteArray> page(const QString& name);
    [[nodiscard]] static QByteArray missingPage();
};
