/*
 * Turns a token into the keyed archive the login session keeps and back again; username and icon
 * do not travel, so a decoded token has both empty.
 */
#include "data/records/TokenModel.h"

#include "data/records/KeyedArchive.h"

QVariantMap TokenModel::encodeWithCoder() const
{
    // The class name written here is what initWithCoder checks when reading, so a user's archive
    // or any other value opens as nothing.
    KeyedArchive archive(QString::fromLatin1(kClassName));
    archive.encodeInt32(weiboType, QStringLiteral("weiboType"));
    archive.encodeObject(uid, QStringLiteral("uid"));
    archive.encodeObject(token, QStringLiteral("token"));
    archive.encodeObject(refreshToken, QStringLiteral("refreshToken"));
    archive.encodeInt64(qint64(expires), QStringLiteral("expires"));
    return archive.map();
}

std::optional<TokenModel> TokenModel::initWithCoder(const QVariant& value)
{
    const auto archive = KeyedArchive::open(value, QString::fromLatin1(kClassName));
    if (!archive)
        return std::nullopt;
    // Starts from the defaults, so the fields not read below, username and icon, stay as a new
    // token has them.
    TokenModel token;
    token.weiboType = archive->decodeInt32(QStringLiteral("weiboType"));
    token.uid = archive->decodeString(QStringLiteral("uid"));
    token.token = archive->decodeString(QStringLiteral("token"));
    token.refreshToken = archive->decodeString(QStringLiteral("refreshToken"));
    // Written with 64 bits, read back with 32, as the stored format always did.
    token.expires = quint64(qint64(archive->decodeInt32(QStringLiteral("expires"))));
    return token;
}
