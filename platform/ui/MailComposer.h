#pragma once

#include "platform/core/Seam.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The mail composer of a desktop: a "mailto:" address (subject, plain body, recipients) handed to
// the desktop's mail program. The app cannot learn whether the mail went out, so a composed mail
// ends "saved" when a program took the address and "failed" when none did.
class MailComposer final {
public:
    enum class Result { Cancelled, Saved, Sent, Failed };
    enum class BodyFormat { PlainText, Html };
    using Completion = std::function<void(Result result)>;

    [[nodiscard]] static MailComposer& instance();
    [[nodiscard]] static corvex::Seam<MailComposer>& seam();

    // Whether the desktop has a mail program. Assumed so until a mail's address was refused (a
    // desktop cannot be asked without opening one) or a test says otherwise.
    [[nodiscard]] bool canSendMail() const { return m_canSendMail; }
    void setCanSendMail(bool can) { m_canSendMail = can; }

    // The "mailto:" address of a mail; an HTML body is reduced to its text.
    [[nodiscard]] static QUrl mailtoUrl(const QString& subject, const QString& body, const QStringList& recipients,
                                        BodyFormat format = BodyFormat::PlainText);
    // Opens the mail through the URL opener and reports the result once, when the opener has told
    // whether a program took it (later, for the desktop's).
    void compose(const QString& subject, const QString& body, const QStringList& recipients, BodyFormat format,
                 const Completion& completion);

    // Tests: the result every composed mail reports, without opening anything.
    void setScriptedResult(std::optional<Result> result) { m_scripted = result; }

private:
    bool m_canSendMail = true;
    std::optional<Result> m_scripted;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
