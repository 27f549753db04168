#pragma once

#include "platform/core/Seam.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <mutex>

// The app's configuration: the server's address and every built-in credential or key, read
// from one JSON file whose values override the built-in defaults. Values are never logged;
// problems with the file are reported by key, never with the value.
class Configuration final {
public:
    // Keys of the built-in values.
    static constexpr auto kServerBaseUrl = "serverBaseUrl";         // content and code library server
    static constexpr auto kWebSiteBaseUrl = "webSiteBaseUrl";       // the maker's web pages (help, mall)
    static constexpr auto kHttpUser = "httpUser";                   // credential for authentication challenges
    static constexpr auto kHttpPassword = "httpPassword";
    static constexpr auto kCheckValueConstant = "checkValueConstant"; // two letters shared with the server
    static constexpr auto kResponseKey = "responseKey";             // AES-128 key of enciphered answers
    static constexpr auto kResponseIv = "responseIv";               // AES-128 initialisation vector
    static constexpr auto kCodeAlphabet = "codeAlphabet";           // alphabet of scrambled stored codes
    static constexpr auto kMaxSignalSeconds = "maxSignalSeconds";   // longest IR image the encoders make
    static constexpr auto kWebClientHeader = "webClientHeader";     // value of the "client" header of web loads
    static constexpr auto kAnalyticsAppKey = "analyticsAppKey";
    static constexpr auto kShareAppKey = "shareAppKey";
    static constexpr auto kWeiboAppKey = "weiboAppKey";
    static constexpr auto kWeiboAppSecret = "weiboAppSecret";
    static constexpr auto kQQAppId = "qqAppId";
    // The maker's customer service: QQ account, telephone and mail address.
    static constexpr auto kServiceQQ = "serviceQQ";
    static constexpr auto kServicePhone = "servicePhone";
    static constexpr auto kServiceMail = "serviceMail";
    static constexpr auto kWeChatAppId = "wechatAppId";
    static constexpr auto kWeChatAppSecret = "wechatAppSecret";
    static constexpr auto kPushAppKey = "pushAppKey";
    static constexpr auto kEngineAppKey = "engineAppKey";
    static constexpr auto kEngineAppSecret = "engineAppSecret";
    static constexpr auto kOtherEngineAppKey = "otherEngineAppKey";   // engine key pair of every edition but the store's
    static constexpr auto kOtherEngineAppSecret = "otherEngineAppSecret";
    static constexpr auto kStoreBundleIdentifier = "storeBundleIdentifier"; // the store edition, which uses the engine pair above
    static constexpr auto kStoreLookupBaseUrl = "storeLookupBaseUrl"; // app store: version lookup ("lookup?id=&country=" is added) and the app's page ("us/app/id<id>")
    static constexpr auto kRequestTimeoutSeconds = "requestTimeoutSeconds";
    static constexpr auto kAudioRouteFallback = "audioRouteFallback"; // "headphones" or "speaker" when the sound server cannot tell
    static constexpr auto kIrAudioFiles = "irAudioFiles";           // without a sound device: "played" (removed) or "kept"
    static constexpr auto kMaxAnswerBytes = "maxAnswerBytes";       // longest HTTP answer body read, as received
    static constexpr auto kMaxInflatedBytes = "maxInflatedBytes";   // longest HTTP answer body once inflated

    // The installed configuration (the built-in defaults until something is loaded or set).
    [[nodiscard]] static Configuration& instance();
    [[nodiscard]] static corvex::Seam<Configuration>& seam();

    Configuration();

    // Reads a JSON object from the file. On any problem the defaults stay for what could not
    // be read, and a user-readable message is returned in *error (values are never quoted).
    bool load(const QString& path, QString* error = nullptr);
    // Same, from the text of a JSON object.
    bool loadFromJson(const QByteArray& json, QString* error = nullptr);

    [[nodiscard]] QVariant value(const QString& key) const;
    [[nodiscard]] QString string(const QString& key) const;
    [[nodiscard]] double number(const QString& key) const;
    [[nodiscard]] QUrl serverBaseUrl() const;
    [[nodiscard]] QUrl webSiteBaseUrl() const;

    // Overrides one value (tests, the run script).
    void set(const QString& key, const QVariant& value);

    [[nodiscard]] static QVariantMap defaults();

private:

    mutable std::mutex m_mutex;
    QVariantMap m_values;
};
