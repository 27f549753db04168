#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The access token of a social account the user logged in with. Pure data; kept by the login
// session in the user defaults as a keyed archive (see encodeWithCoder), of which the
// nickname and picture are not part.
class TokenModel {
public:
    // The platform of a token. Tencent Weibo has no login of its own: it only picks the
    // session's Tencent Weibo binding.
    enum WeiboType : qint32 { SinaWeibo = 0, TencentWeibo = 1, QQ = 2, WeChat = 3 };

    qint32 weiboType = SinaWeibo;
    QString uid;          // the user's id on the platform (QQ: the open id)
    QString token;
    quint64 expires = 0;  // seconds of life left when it was received
    QString refreshToken; // nothing fills it
    QString username;     // not archived
    QString icon;         // not archived

    static constexpr auto kClassName = "TokenModel";

    // The keyed archive: class name and the keys "weiboType", "uid", "token", "refreshToken",
    // "expires", each with its value kind.
    [[nodiscard]] QVariantMap encodeWithCoder() const;
    // Nothing when the value is not a token's archive; missing keys read as empty.
    [[nodiscard]] static std::optional<TokenModel> initWithCoder(const QVariant& archive);
};
