#pragma once

#include <QString>

// Why a request of the HTTP client failed, with a text the user can be shown.
struct HTTPError {
    enum class Kind {
        InvalidRequest, // refused before sending (a URL or argument that cannot be sent)
        Transport,      // no answer: connection refused, reset, host unknown, unreadable coding
        TimedOut,
        Cancelled,
        Authentication, // the credential was refused
        BadStatus,      // an answer whose status is not accepted
        BadContentType, // an answer of a type the serializer does not read
        Parse,          // an answer that is not the JSON it claims to be
    };

    Kind kind = Kind::Transport;
    int statusCode = 0; // the answer's HTTP status, 0 when there was none
    QString localizedDescription;

    [[nodiscard]] static HTTPError make(Kind kind, const QString& description, int statusCode = 0)
    {
        return HTTPError{kind, statusCode, description};
    }
};
