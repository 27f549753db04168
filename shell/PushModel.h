#pragma once

#include <QJsonObject>
#include <QString>

// One push payload as the app reads it: the message of its "aps" part, the content id (a URL for
// interaction and message pushes, a programme id for programme pushes) and the push type.
class PushModel final {
public:
    enum Type : unsigned { Interaction = 3, Message = 8, Program = 9 };

    PushModel() = default;
    explicit PushModel(const QJsonObject& payload) { setupWithRemoteDict(payload); }

    // Fills the model anew; a missing or unreadable "push_type" reads as 0.
    void setupWithRemoteDict(const QJsonObject& payload);

    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QString content_id() const { return m_contentId; }
    [[nodiscard]] unsigned type() const { return m_type; }
    // Whether the payload had its notification part ("aps"); one without it is no push to follow.
    [[nodiscard]] bool hasNotificationPart() const { return m_hasAps; }
    // The content id as a programme id: its leading digits, 0 without any.
    [[nodiscard]] qint64 programId() const;

private:
    QString m_message;
    QString m_contentId;
    unsigned m_type = 0;
    bool m_hasAps = false;
};
