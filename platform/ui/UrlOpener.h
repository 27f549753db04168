#pragma once

#include "platform/core/Seam.h"

#include <QList>
#include <QPointer>
#include <QProcess>
#include <QUrl>

#include <functional>
#include <mutex>

// Hands an address to the desktop ("tel:", "mailto:", web pages): the desktop picks the program.
// Whether a program took the address is only known from the desktop's opener (xdg-open): it ends
// with status 0 once a program took it and with another when none could; its output (a dozen
// lines of probing when nothing is set up) stays out of the app's terminal. An opener that runs
// the program in the foreground (a mail program started by the generic desktop) is still running
// after kTakenAfterSeconds: the program took the address. The answer comes on the main thread,
// later; the user interface never waits for it.
// Every address handed over is also kept, so tests install an opener with their own handler (or
// one that only records), which answers at once whether a program took it.
class UrlOpener final {
public:
    using Handler = std::function<bool(const QUrl& url)>;
    using Taken = std::function<void(bool taken)>;
    enum class Mode { Desktop, RecordOnly };

    // The desktop's opener is named on no path: it is looked up on PATH when it runs.
    static constexpr auto kDesktopOpener = "xdg-open";
    static constexpr double kTakenAfterSeconds = 5.0;

    // Without a handler: the desktop's opener.
    explicit UrlOpener(Handler handler = {});
    // RecordOnly keeps the address and answers that a program took it.
    explicit UrlOpener(Mode mode);
    // An opener still running is ended (the program it started goes on).
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    [[nodiscard]] static UrlOpener& instance();
    [[nodiscard]] static corvex::Seam<UrlOpener>& seam();

    // Hands the address over; `taken` (may be empty) hears once whether some program took it: at
    // once from a handler, on a later turn of the event loop from the desktop. An invalid or
    // empty address is never handed over (and is not taken).
    void openURL(const QUrl& url, const Taken& taken = {});
    // Everything handed over, in order.
    [[nodiscard]] QList<QUrl> opened() const;

private:
    void openOnDesktop(const QUrl& url, const Taken& taken);

    Handler m_handler;
    mutable std::mutex m_mutex;
    QList<QUrl> m_opened;
    QList<QPointer<QProcess>> m_running;
};
