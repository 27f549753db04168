#pragma once

#include "data/records/FTPModel.h"
#include "data/records/TokenModel.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <optional>

// The logged-in user as the content server describes the account after a login, a
// registration or a social binding, completed by the profile. Pure data; the login session
// keeps its keyed archive in the user defaults.
class UserModel {
public:
    qint64 uid = 0;
    QString authId;   // the session id every account request sends as `uid`
    QString username;
    QString password; // as typed for an own login, "" after a social one; never archived
    QString nickname;
    QString icon;
    QString realname;
    QString email;
    QString phone;
    QString address;
    QString postCode;
    std::optional<TokenModel> sina;    // bound Sina Weibo token
    std::optional<TokenModel> qq;      // nothing fills it; not archived
    std::optional<TokenModel> qqWeibo; // bound Tencent Weibo token
    bool isLiveUser = false;
    std::optional<FTPModel> ftp;
    qint64 role = 0;
    QJsonObject liveLocalConfig;
    QJsonObject liveUnionConfig;

    static constexpr auto kClassName = "UserModel";

    // The keyed archive, keys in the stored order: "uid", "icon", "username", "nickname",
    // "password" (always ""), "authId", "sina", "qqWeibo", "realname", "email", "phone",
    // "postCode", "address", "is_live_user", "ftp", "role", "liveLocalConfig", "liveUnionConfig".
    [[nodiscard]] QVariantMap encodeWithCoder() const;
    // Nothing when the value is not a user's archive; missing keys read as empty.
    [[nodiscard]] static std::optional<UserModel> initWithCoder(const QVariant& archive);
};
