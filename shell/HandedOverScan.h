#pragma once

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <utility>

class NavigationController;
class SideDrawerController;
class ViewController;

// What the QR scanner is to read, handed to the app from outside (a later start's --qr-text or
// --qr-picture, or an import link opened with it). It is read as the first start's would be,
// on the home: a text or picture by the scanner opened there (which imports what it reads, with
// its messages), a link imported at once. What comes while one is read waits its turn, in the
// order it came: each is read, one scanner at a time. At most kMaxWaiting wait; one more is not
// kept, and its sender is told so.
class HandedOverScan final {
public:
    enum class Source { Text, Picture, Link };
    static constexpr std::size_t kMaxWaiting = 32;

    // Keeps the scan to be read in its turn; false (nothing kept) when kMaxWaiting wait already.
    bool keep(Source source, const QString& value);
    [[nodiscard]] bool hasRoom() const { return m_waiting.size() < kMaxWaiting; }
    // Reads the next scan kept on the home, brought to the front first (the drawer's menu closes,
    // what was pushed on the home goes); nothing when none is kept, there is no home, or the
    // scanner opened for the one before is still there; while the home's stack slides, `readNext` is
    // called again once the slide is over. `readNext` is also called once the home is
    // free for the next one (that scanner gone, or a link's import asked for).
    void readOn(SideDrawerController* drawer, NavigationController* home, const std::function<void()>& readNext);
    [[nodiscard]] bool isKept() const { return !m_waiting.empty(); }

private:
    std::deque<std::pair<Source, QString>> m_waiting;
    // The scanner opened for the scan being read; the next waits until it is gone.
    QPointer<ViewController> m_reading;
};
