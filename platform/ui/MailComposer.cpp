#include "platform/ui/MailComposer.h"

#include "platform/ui/UrlOpener.h"

#include <QTextDocument>
#include <QUrl>
#include <QUrlQuery>

corvex::Seam<MailComposer>& MailComposer::seam()
{
    static corvex::Seam<MailComposer> seam([] { return std::make_shared<MailComposer>(); });
    return seam;
}

MailComposer& MailComposer::instance()
{
    return *seam().get();
}

QUrl MailComposer::mailtoUrl(const QString& subject, const QString& body, const QStringList& recipients, BodyFormat format)
{
    QString text = body;
    if (format == BodyFormat::Html) {
        QTextDocument document;
        document.setHtml(body);
        text = document.toPlainText();
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(recipients.join(QLatin1Char(',')));
    QUrlQuery query;
    // Encoded by hand: a mail body's "&", "+" and "=" must survive the query.
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    query.addQueryItem(QStringLiteral("subject"), encoded(subject));
    query.addQueryItem(QStringLiteral("body"), encoded(text));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

void MailComposer::compose(const QString& subject, const QString& body, const QStringList& recipients, BodyFormat format,
                           const Completion& completion)
{
    if (m_scripted) {
        if (completion)
            completion(*m_scripted);
        return;
    }
    // The desktop's opener answers later: a composer gone by then has nothing to note.
    std::weak_ptr<bool> alive = m_alive;
    UrlOpener::instance().openURL(mailtoUrl(subject, body, recipients, format), [alive, this, completion](bool opened) {
        // No program took the address: the desktop has no mail program set up, which is what the
        // app asks before it composes; later mails are not tried again in this run.
        if (!opened && alive.lock())
            m_canSendMail = false;
        if (completion)
            completion(opened ? Result::Saved : Result::Failed);
    });
}
