/*
 * Holds the app's settings as a map that starts from the built-in defaults. The defaults also
 * define which keys a JSON file may set and whether each one is a number or text. Loading checks
 * each key against those defaults, applies the ones that pass under the mutex, and reports the
 * rejected ones by name only. The typed getters read through value, and set replaces a value with
 * no checks. One shared instance is reached through the seam.
 */
#include "platform/core/Configuration.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool isUsableBaseUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

// Only these two keys get the address check; the other text values are accepted as any string.
bool isUrlKey(const QString& key)
{
    return key == QLatin1String(Configuration::kServerBaseUrl) || key == QLatin1String(Configuration::kWebSiteBaseUrl);
}

} // namespace

// Number settings are written as doubles, such as 15.0. loadFromJson takes a key's kind from the
// QMetaType of its default, so an integer default here would make that key demand text.
QVariantMap Configuration::defaults()
{
    return {
        {QString::fromLatin1(kServerBaseUrl), QStringLiteral("http://127.0.0.1:8787")},
        {QString::fromLatin1(kWebSiteBaseUrl), QStringLiteral("http://127.0.0.1:8787")},
        {QString::fromLatin1(kHttpUser), QStringLiteral("pelvor")},
        {QString::fromLatin1(kHttpPassword), QStringLiteral("5809685")},
        {QString::fromLatin1(kCheckValueConstant), QStringLiteral("rq")},
        {QString::fromLatin1(kResponseKey), QStringLiteral("qmtrbya781kvp4ne")},
        {QString::fromLatin1(kResponseIv), QStringLiteral("pwor87h56k41q0zu")},
        {QString::fromLatin1(kCodeAlphabet), QStringLiteral("QWERTYUIOPASDFGHJKLXCVBNM")},
        {QString::fromLatin1(kMaxSignalSeconds), 60.0},
        {QString::fromLatin1(kWebClientHeader), QStringLiteral("ksdxqeko_8")},
        {QString::fromLatin1(kAnalyticsAppKey), QStringLiteral("e70cbea7a501a5da7dbaee9b")},
        {QString::fromLatin1(kShareAppKey), QStringLiteral("a05e7c2b9f14")},
        {QString::fromLatin1(kWeiboAppKey), QStringLiteral("6210837586")},
        {QString::fromLatin1(kWeiboAppSecret), QStringLiteral("b84a7d8b00abbd1d4e7c01610001ef58")},
        {QString::fromLatin1(kQQAppId), QStringLiteral("7408631758")},
        {QString::fromLatin1(kServiceQQ), QStringLiteral("2851176430")},
        {QString::fromLatin1(kServicePhone), QStringLiteral("4008206626")},
        {QString::fromLatin1(kServiceMail), QStringLiteral("service@lantuotv.example")},
        {QString::fromLatin1(kWeChatAppId), QStringLiteral("wx5b18e2d6c0f49a7e")},
        {QString::fromLatin1(kWeChatAppSecret), QStringLiteral("0c9b7e3eca0488d1f3d9378e1c437e4a")},
        {QString::fromLatin1(kPushAppKey), QStringLiteral("9a4db4dc1128be318e1f91e0")},
        {QString::fromLatin1(kEngineAppKey), QStringLiteral("corvex-remote")},
        {QString::fromLatin1(kEngineAppSecret), QStringLiteral("corvex-remote-secret")},
        {QString::fromLatin1(kOtherEngineAppKey), QStringLiteral("corvex-remote-partner")},
        {QString::fromLatin1(kOtherEngineAppSecret), QStringLiteral("corvex-remote-partner-secret")},
        {QString::fromLatin1(kStoreBundleIdentifier), QStringLiteral("com.corvex.tv")},
        {QString::fromLatin1(kStoreLookupBaseUrl), QStringLiteral("https://itunes.apple.com/")},
        {QString::fromLatin1(kRequestTimeoutSeconds), 15.0},
        {QString::fromLatin1(kAudioRouteFallback), QStringLiteral("headphones")},
        // The WAV files written where there is no sound device go once played, unless "kept".
        {QString::fromLatin1(kIrAudioFiles), QStringLiteral("played")},
        // Far above any real answer (the largest is a code library page of a few hundred KB).
        {QString::fromLatin1(kMaxAnswerBytes), 16.0 * 1024 * 1024},
        {QString::fromLatin1(kMaxInflatedBytes), 16.0 * 1024 * 1024},
    };
}

// Built lazily on first use; the factory starts the instance from defaults().
corvex::Seam<Configuration>& Configuration::seam()
{
    static corvex::Seam<Configuration> seam([] { return std::make_shared<Configuration>(); });
    return seam;
}

Configuration& Configuration::instance()
{
    return *seam().get();
}

Configuration::Configuration()
    : m_values(defaults())
{
}

// A file that cannot be opened changes nothing and gives false.
bool Configuration::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read the configuration file %1 (%2); using the built-in settings.")
                         .arg(path, file.errorString());
        return false;
    }
    return loadFromJson(file.readAll(), error);
}

// A document that is valid JSON but not an object, such as "[1]", reports "wrong type". Text that
// does not parse reports the parser's message. In both cases nothing is changed.
bool Configuration::loadFromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("The configuration is not a JSON object (%1); using the built-in settings.")
                         .arg(parseError.error == QJsonParseError::NoError ? QStringLiteral("wrong type")
                                                                            : parseError.errorString());
        return false;
    }
    QStringList problems;
    const QVariantMap known = defaults();
    const QJsonObject object = doc.object();
    // The lock is taken only here, so parsing a large document does not block readers.
    std::lock_guard lock(m_mutex);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        const auto def = known.find(key);
        if (def == known.end()) {
            problems << QStringLiteral("unknown setting \"%1\" ignored").arg(key);
            continue;
        }
        // JSON numbers all parse as doubles, so "requestTimeoutSeconds": "15" is rejected as text
        // where a number is wanted.
        const bool wantsNumber = def->typeId() == QMetaType::Double;
        if (wantsNumber && !it->isDouble()) {
            problems << QStringLiteral("\"%1\" must be a number").arg(key);
            continue;
        }
        if (!wantsNumber && !it->isString()) {
            problems << QStringLiteral("\"%1\" must be text").arg(key);
            continue;
        }
        if (isUrlKey(key) && !isUsableBaseUrl(it->toString())) {
            problems << QStringLiteral("\"%1\" is not an http or https address").arg(key);
            continue;
        }
        // Accepted values are stored even when other keys fail. A false result therefore does not
        // mean that nothing changed.
        m_values.insert(key, it->toVariant());
    }
    // The message names only keys and rules, never values. Each rejected key keeps its previous
    // value.
    if (!problems.isEmpty()) {
        if (error)
            *error = QStringLiteral("Configuration: %1; the built-in value is used for those.").arg(problems.join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

// An unknown key gives an invalid QVariant, so string() then answers an empty string and number()
// answers 0.
QVariant Configuration::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

QString Configuration::string(const QString& key) const
{
    return value(key).toString();
}

double Configuration::number(const QString& key) const
{
    return value(key).toDouble();
}

// This is parsed without strict mode. A value put in with set() never passed isUsableBaseUrl.
QUrl Configuration::serverBaseUrl() const
{
    return QUrl(string(QString::fromLatin1(kServerBaseUrl)));
}

QUrl Configuration::webSiteBaseUrl() const
{
    return QUrl(string(QString::fromLatin1(kWebSiteBaseUrl)));
}

// Any key and any type is accepted here, including keys that loadFromJson would refuse as unknown.
void Configuration::set(const QString& key, const QVariant& value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert(key, value);
}

