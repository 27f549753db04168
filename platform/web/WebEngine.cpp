/*
 * Loads the web engine module the first time it is needed, resolving its entry points once into
 * one Module kept for the whole process, and makes page backends from it, or a backend whose every
 * load fails when no module could be loaded. prepareBeforeApplication must run before the
 * application object exists: it turns on shared OpenGL contexts and quiets Chromium's logging. App
 * URL schemes can be registered before or after loading, because the Module keeps the list and
 * passes it on when the module loads. The rest maps Chromium's network error numbers to the
 * phone's error codes and failure texts.
 */
#include "platform/web/WebEngine.h"

#include "platform/core/ModuleFiles.h"
#include "platform/ui/TextureHost.h"
#include "platform/web/WebEngineModuleEntries.h"
#include "platform/web/WebLog.h"
#include "platform/web/WebViewBackend.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLibrary>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace {

// Chromium's network error numbers (net/base/net_error_list.h) that the phone names differently.
constexpr int kErrAborted = -3;
constexpr int kErrFileNotFound = -6;
constexpr int kErrTimedOut = -7;
constexpr int kErrConnectionClosed = -100;
constexpr int kErrConnectionReset = -101;
constexpr int kErrConnectionRefused = -102;
constexpr int kErrConnectionAborted = -103;
constexpr int kErrConnectionFailed = -104;
constexpr int kErrNameNotResolved = -105;
constexpr int kErrInternetDisconnected = -106;
constexpr int kErrSslProtocolError = -107;
constexpr int kErrAddressUnreachable = -109;
constexpr int kErrConnectionTimedOut = -118;
constexpr int kErrNameResolutionFailed = -137;
constexpr int kErrInvalidUrl = -300;
constexpr int kErrDisallowedUrlScheme = -301;
constexpr int kErrUnknownUrlScheme = -302;
constexpr int kErrEmptyResponse = -324;
constexpr int kErrInvalidResponse = -320;
// The certificate errors are the whole range from -200 down to -299. phoneErrorCode checks this
// range before its switch.
constexpr int kFirstCertificateError = -200;
constexpr int kLastCertificateError = -299;

constexpr auto kModuleFile = "libcorvex_webengine.so";

using RegisterAppSchemes = decltype(&corvex_webengine_register_app_schemes);
using MakeBackend = decltype(&corvex_webengine_make_backend);
using RemoveAllData = decltype(&corvex_webengine_remove_all_data);

// The engine draws into a texture: its view joins the window only between two events.
QWidget* hostView(QWidget* view)
{
    // The module calls this for each view it makes, so every engine view is wrapped in a
    // TextureHost. The TextureHost owns the view as its child.
    return new TextureHost(view);
}

// The module's entry points, resolved once; all null when it could not be loaded.
struct Module {
    // Set on the first load attempt, whether it succeeds or fails. isAvailable, isLoaded and
    // wasLookedFor each read a different part of this state.
    bool tried = false;
    MakeBackend makeBackend = nullptr;
    RemoveAllData removeAllData = nullptr;
    RegisterAppSchemes registerAppSchemes = nullptr;
    // Kept for the whole run: Chromium's threads never let the module go.
    QLibrary* library = nullptr;
    // What registerAppSchemes() was given, for the module to register as it loads.
    QList<QByteArray> appSchemes;
};

Module& module()
{
    // A function-local static, made on first use. registerAppSchemes can therefore store schemes
    // in it before any load has been tried.
    static Module loaded;
    return loaded;
}

Module& loadModule()
{
    Module& loaded = module();
    if (loaded.tried)
        return loaded;
    // Set before the search, so a failed load is never tried again. Every later call returns the
    // same Module with null entry points.
    loaded.tried = true;
    QStringList problems;
    for (const QString& path : ModuleFiles::candidates(kModuleFile, "CORVEX_WEBENGINE_MODULE")) {
        if (!QFileInfo::exists(path)) {
            problems << path + QStringLiteral(": no such file");
            continue;
        }
        // The library is deleted if it lacks an entry point and kept for good if it is used.
        // PreventUnloadHint also stops it from unloading when the QLibrary goes away.
        auto* library = new QLibrary(QFileInfo(path).absoluteFilePath());
        library->setLoadHints(QLibrary::PreventUnloadHint);
        const auto start = WebEngineModuleEntries::kStart.in(*library);
        const auto make = WebEngineModuleEntries::kMakeBackend.in(*library);
        const auto remove = WebEngineModuleEntries::kRemoveAllData.in(*library);
        const auto schemes = WebEngineModuleEntries::kRegisterAppSchemes.in(*library);
        // All four entry points must resolve. A module missing even one is skipped, and its error
        // is added to the problems list.
        if (!start || !make || !remove || !schemes) {
            problems << path + QStringLiteral(": ") + library->errorString();
            delete library;
            continue;
        }
        // Start runs before any backend is made. The schemes collected so far reach the module
        // here, before makeBackend can be called.
        start(&hostView);
        schemes(loaded.appSchemes);
        loaded.makeBackend = make;
        loaded.removeAllData = remove;
        loaded.registerAppSchemes = schemes;
        loaded.library = library;
        return loaded;
    }
    // The warning is logged once, because later calls return early on tried. It lists each
    // candidate path with the reason it failed.
    qCWarning(lcPlatformWeb).noquote() << "The web engine module could not be loaded; web pages are not shown."
                         << problems.join(QStringLiteral("; "));
    return loaded;
}

// The page of a run without the engine: every load fails, saying why.
class UnavailableBackend final : public WebViewBackend {
public:
    QWidget* widget() override { return nullptr; }
    void loadRequest(const WebLoadRequest& request) override { fail(request.url); }
    void loadHTMLString(const QString&, const QUrl& baseURL) override { fail(baseURL); }
    void evaluateJavaScript(const QString&, ScriptCallback) override {}
    QString title() const override { return {}; }
    QUrl url() const override { return {}; }
    bool isLoading() const override { return false; }
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override {}
    void reload() override {}
    void stopLoading() override {}

private:
    // On the next turn, as a real failure comes: the caller has finished setting the view up.
    void fail(const QUrl& url)
    {
        QPointer<UnavailableBackend> guard(this);
        QMetaObject::invokeMethod(this, [guard, url] {
            if (guard && guard->client())
                guard->client()->backendDidFailLoad(WebEngine::unavailable(url));
        }, Qt::QueuedConnection);
    }
};

} // namespace

QByteArray WebEngine::chromiumFlags(const QByteArray& usersFlags)
{
    // Fatal errors only (the engine's levels: 0 info, 1 warnings, 2 errors, 3 fatal).
    static constexpr auto kQuietLevel = "--log-level=3";
    const QByteArray trimmed = usersFlags.trimmed();
    if (trimmed.isEmpty())
        return QByteArray(kQuietLevel);
    // The flags are split on single spaces. If any flag sets the log level or enables logging, the
    // user's flags are kept as they are. For example, "--enable-logging --v=1" is returned
    // unchanged, while " --foo " becomes "--foo --log-level=3".
    for (const QByteArray& flag : trimmed.split(' ')) {
        if (flag.startsWith("--log-level") || flag.startsWith("--enable-logging"))
            return trimmed;
    }
    return trimmed + ' ' + kQuietLevel;
}

void WebEngine::prepareBeforeApplication()
{
    // Qt requires this attribute before the application object is made. Qt WebEngine reads the
    // flags from the environment when it starts, so both must be set first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
}

void WebEngine::registerAppSchemes(const QList<QByteArray>& appUrlSchemes)
{
    Module& loaded = module();
    // Schemes are merged without duplicates. If the module is already loaded, it is given the
    // whole merged list again, not just the new schemes.
    for (const QByteArray& scheme : appUrlSchemes) {
        if (!loaded.appSchemes.contains(scheme))
            loaded.appSchemes.append(scheme);
    }
    if (loaded.registerAppSchemes)
        loaded.registerAppSchemes(loaded.appSchemes);
}

bool WebEngine::isAvailable()
{
    // This may load the module as a side effect. isLoaded below only reports whether a load has
    // already succeeded.
    return loadModule().makeBackend != nullptr;
}

bool WebEngine::isLoaded()
{
    return module().makeBackend != nullptr;
}

bool WebEngine::wasLookedFor()
{
    return module().tried;
}

WebViewBackend* WebEngine::makeBackend()
{
    const Module& loaded = loadModule();
    if (loaded.makeBackend)
        return loaded.makeBackend();
    // With no module, this backend fails each load on a later turn, with the unavailable page's
    // error.
    return new UnavailableBackend();
}

void WebEngine::removeAllData()
{
    if (module().removeAllData)
        module().removeAllData();
}

int WebEngine::phoneErrorCode(int chromiumCode, bool certificateError)
{
    // Worked example: -202 is within -200 to -299, so it gives kServerCertificateUntrusted. An
    // engine that flags a certificate error directly gives the same result whatever its number.
    if (certificateError || (chromiumCode <= kFirstCertificateError && chromiumCode >= kLastCertificateError))
        return WebError::kServerCertificateUntrusted;
    switch (chromiumCode) {
    case kErrAborted:
        return WebError::kCancelled;
    case kErrFileNotFound:
        return WebError::kFileDoesNotExist;
    case kErrTimedOut:
    case kErrConnectionTimedOut:
        return WebError::kTimedOut;
    case kErrConnectionClosed:
    case kErrConnectionReset:
    case kErrConnectionAborted:
    case kErrEmptyResponse:
        return WebError::kNetworkConnectionLost;
    case kErrConnectionRefused:
    case kErrConnectionFailed:
    case kErrAddressUnreachable:
        return WebError::kCannotConnectToHost;
    case kErrNameNotResolved:
    case kErrNameResolutionFailed:
        return WebError::kCannotFindHost;
    case kErrInternetDisconnected:
        return WebError::kNotConnectedToInternet;
    case kErrSslProtocolError:
        return WebError::kSecureConnectionFailed;
    case kErrInvalidUrl:
        return WebError::kBadURL;
    case kErrDisallowedUrlScheme:
    case kErrUnknownUrlScheme:
        return WebError::kUnsupportedURL;
    case kErrInvalidResponse:
        return WebError::kBadServerResponse;
    default:
        // Any number not named above, including the aborted-connection code -103 in the table...
        // no: -103 is mapped above; numbers outside every case, such as -1, give kUnknown.
        return WebError::kUnknown;
    }
}

QString WebEngine::failureText(int phoneCode)
{
    switch (phoneCode) {
    case WebError::kCancelled:
        return QStringLiteral("已取消");
    case WebError::kBadURL:
        return QStringLiteral("网址无效");
    case WebError::kUnsupportedURL:
        return QStringLiteral("不支持的网址");
    case WebError::kFileDoesNotExist:
        return QStringLiteral("找不到该页面");
    case WebError::kBadServerResponse:
        return QStringLiteral("服务器的回答无法读取");
    case WebError::kSecureConnectionFailed:
    case WebError::kServerCertificateUntrusted:
        return QStringLiteral("无法与服务器建立安全连接");
    default:
        // No connection, no answer in time, an unknown host, a lost connection.
        return QStringLiteral("网络不给力，请稍后再试");
    }
}

QString WebEngine::unavailableText()
{
    return QStringLiteral("此版本无法显示网页");
}

WebError WebEngine::failure(int phoneCode, const QUrl& url)
{
    return WebError{.code = phoneCode, .localizedDescription = failureText(phoneCode), .failingURL = url};
}

WebError WebEngine::unavailable(const QUrl& url)
{
    // The code is kUnsupportedURL, but the text is unavailableText rather than the text
    // failureText gives for that code.
    return WebError{.code = WebError::kUnsupportedURL, .localizedDescription = unavailableText(), .failingURL = url};
}
