#include "data/RequestHelper.h"

#include <QBuffer>
#include <QLoggingCategory>

#include "app/AppConfigure.h"
#include "data/RequestHead.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"

Q_LOGGING_CATEGORY(lcContent, "corvex.content")

namespace {

constexpr int kReviewJpegQuality = 50;
constexpr auto kReviewPictureName = "pic.jpg";

} // namespace

RequestHelper& RequestHelper::shareRequestHelper()
{
    static RequestHelper helper;
    return helper;
}

void RequestHelper::setSessionIdSource(SessionIdSource source)
{
    m_sessionIdSource = std::move(source);
}

QString RequestHelper::sessionId() const
{
    return m_sessionIdSource ? m_sessionIdSource() : QString();
}

// --- Operations ---------------------------------------------------------------------------

void RequestHelper::requestSystemInit(FlagCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("init"))
             .query(QStringLiteral("appid"), AppConfigure::appid())
             .query(QStringLiteral("c_v"), QStringLiteral("remote")),
         flag(std::move(complete)));
}

void RequestHelper::requestProviderList(const QString& cityName, AnswerOrErrorCompletion complete)
{
    send(ContentRequest::live(QStringLiteral("provider_list"))
             .query(QStringLiteral("area_name"), cityName)
             .query(QStringLiteral("vtype"), AppConfigure::vtype())
             .query(QStringLiteral("appid"), AppConfigure::appid()),
         std::move(complete));
}

void RequestHelper::requestSendReviewToServerWithImage(const QImage& image, const QString& contents, quint64 pid,
                                                      AnswerOrErrorCompletion complete)
{
    ContentRequest request = ContentRequest::multipart(QStringLiteral("live"), QStringLiteral("send_comment"));
    const QString uid = sessionId();
    if (uid.isEmpty()) {
        failWithoutSending(request, HTTPError::make(HTTPError::Kind::InvalidRequest, localizedString(QStringLiteral("请先登录"))),
                           std::move(complete));
        return;
    }
    request.query(QStringLiteral("uid"), uid)
        .field(QStringLiteral("type"), QStringLiteral("1"))
        .field(QStringLiteral("content"), contents)
        .field(QStringLiteral("pid"), QString::number(pid));
    if (!image.isNull()) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPG", kReviewJpegQuality)) {
            // Sending the review without the picture the user chose would lose it quietly.
            failWithoutSending(request, HTTPError::make(HTTPError::Kind::InvalidRequest, localizedString(QStringLiteral("图片处理失败"))),
                               std::move(complete));
            return;
        }
        request.file({QString::fromLatin1(kReviewPictureName), QString::fromLatin1(kReviewPictureName),
                      QStringLiteral("image/jpeg"), jpeg});
    }
    send(request, std::move(complete));
}

// --- Completion kinds ---------------------------------------------------------------------

RequestHelper::AnswerOrErrorCompletion RequestHelper::flag(FlagCompletion complete)
{
    if (!complete)
        return {};
    return [complete = std::move(complete)](const RequestAnswer& outcome) { complete(!outcome.isFailure(), outcome); };
}

RequestHelper::AnswerOrErrorCompletion RequestHelper::flagAndText(FlagAndTextCompletion complete)
{
    if (!complete)
        return {};
    return [complete = std::move(complete)](const RequestAnswer& outcome) {
        if (outcome.isFailure())
            complete(false, RequestAnswer::text(outcome.text()));
        else
            complete(true, outcome);
    };
}

RequestHelper::AnswerOrErrorCompletion RequestHelper::answerOrText(AnswerOrTextCompletion complete)
{
    if (!complete)
        return {};
    return [complete = std::move(complete)](const RequestAnswer& outcome) {
        complete(outcome.isFailure() ? RequestAnswer::text(outcome.text()) : outcome);
    };
}

// --- The road -----------------------------------------------------------------------------

void RequestHelper::send(const ContentRequest& request, AnswerOrErrorCompletion done)
{
    if (Scheduler::isMainThread()) {
        start(request, std::move(done));
        return;
    }
    Scheduler::instance().runOnMain([this, request, done = std::move(done)]() mutable { start(request, std::move(done)); });
}

void RequestHelper::failWithoutSending(const ContentRequest& request, const HTTPError& error, AnswerOrErrorCompletion done)
{
    qCInfo(lcContent) << "content request" << request.operation() << "not sent:" << error.localizedDescription;
    if (!done)
        return;
    Scheduler::instance().runOnMain([error, done = std::move(done)] { done(RequestAnswer::failure(error)); });
}

void RequestHelper::start(const ContentRequest& request, AnswerOrErrorCompletion done)
{
    QList<HTTPFilePart> files;
    for (const auto& file : request.files())
        files.append(HTTPFilePart{file.name, file.fileName, file.contentType, file.content});
    // Only the operation's name goes to the log: the URL carries digests, tokens and the session id.
    RequestHead::shareRequestHead().send(request.method(), request.urlString(), request.fields(), files,
                                         [operation = request.operation(), done](const QJsonValue& answer,
                                                                                 const std::optional<HTTPError>& error) {
                                             if (error)
                                                 qCInfo(lcContent) << "content request" << operation
                                                                   << "failed:" << error->localizedDescription;
                                             if (!done)
                                                 return;
                                             done(error ? RequestAnswer::failure(*error) : RequestAnswer::answer(answer));
                                         });
}
