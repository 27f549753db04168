#include "platform/core/AppInfo.h"

#include "platform/core/CoreLog.h"
#include "platform/core/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QUuid>

namespace {

// Used by reset for every field that has no environment or system source; the setters replace them
// afterwards.
constexpr auto kDefaultBundleIdentifier = "com.corvex.tv";
constexpr auto kDefaultShortVersion = "3.0.0";
constexpr auto kDefaultBuildVersion = "300";
constexpr auto kDefaultDisplayName = "CorVexTV";
constexpr auto kDefaultMachine = "iPhone8,1";
constexpr auto kDefaultModel = "iPhone";
constexpr auto kDefaultSystemVersion = "9.3";
constexpr double kDefaultScreenWidth = 375.0;
constexpr double kDefaultScreenHeight = 667.0;
constexpr double kDefaultScreenScale = 2.0;

// CORVEX_DATA_ROOT wins when non-empty. Otherwise the generic data location is used, or
// ~/.local/share when Qt gives none, with "/CorVexTV" appended.
QString defaultDataRoot()
{
    const QByteArray env = qgetenv("CORVEX_DATA_ROOT");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/CorVexTV");
}

// The resources are found from the binary, never from the checkout it was built in: an installed
// app (bin/corvex) has them in ../share/corvex, and a build folder links its "resources" to the
// checkout's (the test binaries' folder too), so a moved or removed checkout leaves an installed
// app whole.
QString defaultResourcesPath()
{
    const QByteArray env = qgetenv("CORVEX_RESOURCES");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    // Before the application object exists (a seam made early) the process's own file tells.
    const QDir binary(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                   : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2));
    // cleanPath folds the "..". A binary in /opt/app/bin gives /opt/app/share/corvex, which is
    // used only if that folder exists.
    const QString installed = QDir::cleanPath(binary.filePath(QStringLiteral("../share/corvex")));
    if (QFileInfo(installed).isDir())
        return installed;
    // This is returned whether or not the folder exists; pathForResource then finds nothing in it.
    return binary.filePath(QStringLiteral("resources"));
}

QStringList defaultLanguages()
{
    QStringList languages = QLocale::system().uiLanguages();
    // The "C" locale means no language is configured, so the list falls back to simplified
    // Chinese, as it does for an empty list.
    if (languages.isEmpty() || languages.first() == QLatin1String("C"))
        languages = {QStringLiteral("zh-Hans-CN")};
    return languages;
}

// Creates the folder with its parents and returns the path unchanged, whether or not the creation
// worked.
QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

// The function-local static is built on first use. Its factory makes a plain AppInfo, so the
// defaults apply until a setter or another installed instance changes them.
corvex::Seam<AppInfo>& AppInfo::seam()
{
    static corvex::Seam<AppInfo> seam([] { return std::make_shared<AppInfo>(); });
    return seam;
}

AppInfo& AppInfo::instance()
{
    return *seam().get();
}

// reset takes the lock itself, so it is safe to call from the constructor, where nothing else can
// see the object yet.
AppInfo::AppInfo()
{
    reset();
}

void AppInfo::reset()
{
    std::lock_guard lock(m_mutex);
    m_bundleIdentifier = QString::fromLatin1(kDefaultBundleIdentifier);
    m_shortVersion = QString::fromLatin1(kDefaultShortVersion);
    m_buildVersion = QString::fromLatin1(kDefaultBuildVersion);
    m_displayName = QString::fromLatin1(kDefaultDisplayName);
    m_dataRoot = defaultDataRoot();
    m_resourcesPath = defaultResourcesPath();
    m_languages = defaultLanguages();
    m_machine = QString::fromLatin1(kDefaultMachine);
    m_model = QString::fromLatin1(kDefaultModel);
    m_systemVersion = QString::fromLatin1(kDefaultSystemVersion);
    m_screen = QSizeF(kDefaultScreenWidth, kDefaultScreenHeight);
    m_screenScale = kDefaultScreenScale;
}

// Each getter returns a copy taken under the lock, and each setter assigns under it. A value read
// is therefore never half written.
#define CORVEX_ACCESSORS(Type, getter, setter, member) \
    Type AppInfo::getter() const { std::lock_guard lock(m_mutex); return member; } \
    void AppInfo::setter(const Type& value) { std::lock_guard lock(m_mutex); member = value; }

CORVEX_ACCESSORS(QString, bundleIdentifier, setBundleIdentifier, m_bundleIdentifier)
CORVEX_ACCESSORS(QString, shortVersion, setShortVersion, m_shortVersion)
CORVEX_ACCESSORS(QString, buildVersion, setBuildVersion, m_buildVersion)
CORVEX_ACCESSORS(QString, displayName, setDisplayName, m_displayName)
CORVEX_ACCESSORS(QString, dataRoot, setDataRoot, m_dataRoot)
CORVEX_ACCESSORS(QString, resourcesPath, setResourcesPath, m_resourcesPath)
CORVEX_ACCESSORS(QStringList, preferredLanguages, setPreferredLanguages, m_languages)
CORVEX_ACCESSORS(QString, machineIdentifier, setMachineIdentifier, m_machine)
CORVEX_ACCESSORS(QString, model, setModel, m_model)
CORVEX_ACCESSORS(QString, systemVersion, setSystemVersion, m_systemVersion)
CORVEX_ACCESSORS(QSizeF, screenSize, setScreenSize, m_screen)
CORVEX_ACCESSORS(double, screenScale, setScreenScale, m_screenScale)

#undef CORVEX_ACCESSORS

QString AppInfo::documentsPath() const
{
    // This calls dataRoot() each time, so a data root set later is followed, and the folder is
    // created on every call.
    return ensured(dataRoot() + QStringLiteral("/Documents"));
}

QString AppInfo::cachesPath() const
{
    return ensured(dataRoot() + QStringLiteral("/Library/Caches"));
}

QString AppInfo::preferencesPath() const
{
    return ensured(dataRoot() + QStringLiteral("/Library/Preferences"));
}

QString AppInfo::tempPath() const
{
    return ensured(dataRoot() + QStringLiteral("/tmp"));
}

QString AppInfo::pathForResource(const QString& name, const QString& type) const
{
    // A name containing ".." anywhere is refused, including "a..b", so a lookup cannot climb out
    // of the resources folder.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    // For name "logo" and type "png" the path is "<resources>/logo.png". With an empty type the
    // name is used as given.
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    const QString path = resourcesPath() + QLatin1Char('/') + file;
    return QFileInfo::exists(path) ? path : QString();
}

QString AppInfo::identifierForVendor() const
{
    // The lock is held across the whole read-or-make. Concurrent first calls are serialised, so
    // only one of them makes and writes an identifier.
    std::lock_guard lock(m_mutex);
    const QString path = ensured(m_dataRoot + QStringLiteral("/Library")) + QStringLiteral("/vendor-identifier");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QString stored = QString::fromLatin1(file.readAll()).trimmed();
        // Any form QUuid parses is accepted and returned as it is stored, trimmed but with its
        // case unchanged.
        if (!QUuid::fromString(stored).isNull())
            return stored;
        file.close();
    }
    // Only identifiers made here have this form: upper case, without braces.
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Sent with every request: nobody else on the machine reads it. One that cannot be kept (a
    // full disk) is made anew at the next start, as on a first one.
    if (const WholeFile::Result result = WholeFile::write(path, made.toLatin1()); !result.written())
        qCWarning(lcPlatformCore, "The vendor identifier could not be kept: %s", qPrintable(result.error));
    return made;
}
