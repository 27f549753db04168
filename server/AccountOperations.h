#pragma once

#include "server/StandInServer.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The account side of the stand-in server: accounts kept in memory, and in the server's state
// folder when it has one, so that a restart finds them and their sessions again (one sample
// account, "zhangwei" / "123456"). Passwords are kept only as salted keys derived from them and
// sessions only by a digest of their id. Login, registration, social binding, profile read and
// save, the registration agreement, the partner attribution and the install count. Each login
// hands out a new session id ("cookie_auth"), which the profile operations take as `uid`. An
// account keeps its latest kSessionsPerAccount sessions: a login beyond them ends the oldest, as
// if it had expired, so that a server running for months does not keep every session it handed
// out. A new account or a profile change the state folder cannot take (a full disk) is refused
// (code 5) and taken back, so nothing a restart would not find is answered as made.
class AccountOperations final {
public:
    static constexpr auto kSampleUser = "zhangwei";
    static constexpr qint64 kSampleUid = 1024;
    static constexpr auto kKnownPartner = "corvexpartner";
    static constexpr auto kPartnerAppId = "2001";
    static constexpr int kSessionsPerAccount = 8;

    // Who a session belongs to, as other operations name the author of what it sends.
    struct Author {
        qint64 uid = 0;
        QString nickname;
        QString avatar;
    };
    using AuthorLookup = std::function<std::optional<Author>(const QString& session)>;

    // Registers the operations on the server; the accounts live as long as the server (and as
    // long as the lookup returned, which reads them).
    static AuthorLookup install(StandInServer& server);
};
