#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

class WebViewBackend;
struct WebError;

// The web engine (QtWebEngine) is a module of its own, libcorvex_webengine.so, loaded for the
// first web page (once that page's screen is on view, see StartingEngineBackend): a run that only
// sends IR codes never maps Chromium, its threads and its tens of MB. The module is looked for next to the program, one folder up (the test
// binaries), and in ../lib/corvex (an installed app); CORVEX_WEBENGINE_MODULE names another file.
class WebEngine final {
public:
    // Before the application object: the engine shares the window system's OpenGL contexts,
    // which can only be asked for then, and its own log is kept to fatal errors (its GPU
    // process's complaints as a page goes at the end would otherwise reach the terminal).
    static void prepareBeforeApplication();
    // The engine's command-line flags: the user's own (QTWEBENGINE_CHROMIUM_FLAGS) and the quiet
    // log level, unless the user chose a level.
    [[nodiscard]] static QByteArray chromiumFlags(const QByteArray& usersFlags);
    // The app's URL schemes that a page may answer through: kept here and registered by the
    // module as it loads, before the engine's first page (the engine only takes schemes before
    // that). Navigations to them reach the client's decision and are never loaded.
    static void registerAppSchemes(const QList<QByteArray>& appUrlSchemes);

    // Loads the module on the first call; false (with a warning, once) when it cannot.
    [[nodiscard]] static bool isAvailable();
    // True once the module has been loaded in this process.
    [[nodiscard]] static bool isLoaded();
    // True once the module has been looked for (loaded or not).
    [[nodiscard]] static bool wasLookedFor();
    // A backend on the engine, loading the module first; one that fails every load with
    // unavailableText() when the module cannot be loaded.
    [[nodiscard]] static WebViewBackend* makeBackend();
    // The engine profile's cookies and visited links (it keeps no HTTP cache). Without the
    // module loaded, nothing: the profile is off the record, so nothing of it outlives a run.
    static void removeAllData();

    // Maps a Chromium network error to the phone's code (kCancelled for an aborted load).
    [[nodiscard]] static int phoneErrorCode(int chromiumCode, bool certificateError);
    // The text a user is shown for a failed load with that phone code: the app's own words, as
    // the HTTP client's, never the engine's English (which also never shows an error page).
    [[nodiscard]] static QString failureText(int phoneCode);
    // What a page says when the engine cannot be loaded.
    [[nodiscard]] static QString unavailableText();
    // A failed load of `url` as a backend reports it: the phone's code with failureText().
    [[nodiscard]] static WebError failure(int phoneCode, const QUrl& url);
    // The failure of every load of `url` when the engine cannot be loaded.
    [[nodiscard]] static WebError unavailable(const QUrl& url);
};
