/*
 * Writes the logged-in user as a keyed archive of plain values and reads it back; the Sina and
 * Tencent Weibo tokens and the FTP record nest as archives of their own, each written by its model
 * and read back through that model's initWithCoder.
 */
#include "data/records/UserModel.h"

#include "data/records/KeyedArchive.h"

namespace {

// An absent token becomes an invalid QVariant, which is not a token's archive, so
// TokenModel::initWithCoder reads it back as nothing and a missing binding stays missing.
QVariant tokenArchive(const std::optional<TokenModel>& token)
{
    return token ? QVariant(token->encodeWithCoder()) : QVariant();
}

} // namespace

QVariantMap UserModel::encodeWithCoder() const
{
    KeyedArchive archive(QString::fromLatin1(kClassName));
    archive.encodeInt64(uid, QStringLiteral("uid"));
    archive.encodeObject(icon, QStringLiteral("icon"));
    archive.encodeObject(username, QStringLiteral("username"));
    archive.encodeObject(nickname, QStringLiteral("nickname"));
    // The key stays for readers of the format, but the typed password is never written down.
    archive.encodeObject(QStringLiteral(""), QStringLiteral("password"));
    archive.encodeObject(authId, QStringLiteral("authId"));
    archive.encodeObject(tokenArchive(sina), QStringLiteral("sina"));
    archive.encodeObject(tokenArchive(qqWeibo), QStringLiteral("qqWeibo"));
    archive.encodeObject(realname, QStringLiteral("realname"));
    archive.encodeObject(email, QStringLiteral("email"));
    archive.encodeObject(phone, QStringLiteral("phone"));
    archive.encodeObject(postCode, QStringLiteral("postCode"));
    archive.encodeObject(address, QStringLiteral("address"));
    archive.encodeBool(isLiveUser, QStringLiteral("is_live_user"));
    // An absent FTP record is stored as an invalid value, the same way absent tokens are.
    archive.encodeObject(ftp ? QVariant(ftp->encodeWithCoder()) : QVariant(), QStringLiteral("ftp"));
    archive.encodeInt64(role, QStringLiteral("role"));
    // The live configs are written only when they hold at least one key, so an empty config leaves
    // no key in the archive.
    if (!liveLocalConfig.isEmpty())
        archive.encodeObject(QVariant(liveLocalConfig.toVariantMap()), QStringLiteral("liveLocalConfig"));
    if (!liveUnionConfig.isEmpty())
        archive.encodeObject(QVariant(liveUnionConfig.toVariantMap()), QStringLiteral("liveUnionConfig"));
    return archive.map();
}

std::optional<UserModel> UserModel::initWithCoder(const QVariant& value)
{
    const auto archive = KeyedArchive::open(value, QString::fromLatin1(kClassName));
    if (!archive)
        return std::nullopt;
    UserModel user;
    user.uid = archive->decodeInt64(QStringLiteral("uid"));
    user.icon = archive->decodeString(QStringLiteral("icon"));
    user.username = archive->decodeString(QStringLiteral("username"));
    user.nickname = archive->decodeString(QStringLiteral("nickname"));
    // Reads whatever was stored; an archive made by encodeWithCoder always holds "" here, so a
    // restored user has no typed password.
    user.password = archive->decodeString(QStringLiteral("password"));
    user.authId = archive->decodeString(QStringLiteral("authId"));
    user.sina = TokenModel::initWithCoder(archive->decodeObject(QStringLiteral("sina")));
    user.qqWeibo = TokenModel::initWithCoder(archive->decodeObject(QStringLiteral("qqWeibo")));
    user.realname = archive->decodeString(QStringLiteral("realname"));
    user.email = archive->decodeString(QStringLiteral("email"));
    user.phone = archive->decodeString(QStringLiteral("phone"));
    user.postCode = archive->decodeString(QStringLiteral("postCode"));
    user.address = archive->decodeString(QStringLiteral("address"));
    user.isLiveUser = archive->decodeBool(QStringLiteral("is_live_user"));
    user.ftp = FTPModel::initWithCoder(archive->decodeObject(QStringLiteral("ftp")));
    user.role = archive->decodeInt64(QStringLiteral("role"));
    // A missing key gives an empty map and so an empty QJsonObject, the same value the writer
    // skipped.
    user.liveLocalConfig = QJsonObject::fromVariantMap(archive->decodeObject(QStringLiteral("liveLocalConfig")).toMap());
    user.liveUnionConfig = QJsonObject::fromVariantMap(archive->decodeObject(QStringLiteral("liveUnionConfig")).toMap());
    return user;
}
