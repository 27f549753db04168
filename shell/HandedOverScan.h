#pragma once

#include <QString>

#include <optional>
#include <utility>

class NavigationController;
class SideDrawerController;

// What the QR scanner is to read, handed to the app from outside (a later start's --qr-text or
// --qr-picture, or an import link opened with it). It is read as the first start's would be,
// on the home: a text or picture by the scanner opened there (which imports what it reads, with
// its messages), a link imported at once. Only the one handed over last is kept.
class HandedOverScan final {
public:
    enum class Source { Text, Picture, Link };

    void keep(Source source, const QString& value);
    // Reads the scan kept on the home, brought to the front first (the drawer's menu closes,
    // what was pushed on the home goes); nothing when none is kept or there is no home.
    void readOn(SideDrawerController* drawer, NavigationController* home);
    [[nodiscard]] bool isKept() const { return m_scan.has_value(); }

private:
    std::optional<std::pair<Source, QString>> m_scan;
};
