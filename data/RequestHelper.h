#pragma once

#include "helpers/ProviderModel.h"
#include "data/ContentRequest.h"
#include "data/RequestAnswer.h"
#include "data/records/NewsModel.h"
#include "data/records/TokenModel.h"
#include "data/records/UserModel.h"
#include "platform/net/HTTPError.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// The app's one client for the content server. Every request operation sends exactly one
// request on the server's endpoint with a fresh request head (RequestHead) and hands the
// outcome to its completion on the main thread; nothing is cached, queued, retried or
// cancellable. Operations of the screens are a few lines each: build a ContentRequest with the
// operation's parameters in the order of its table and hand it to send() with the completion
// in the operation's kind.
class RequestHelper final {
public:
    // The four completion kinds.
    // Answer or error: the parsed answer (a dictionary, an array, a text or nothing) or the failure.
    using AnswerOrErrorCompletion = std::function<void(const RequestAnswer& answerOrError)>;
    // Flag: true with the answer, false with the failure.
    using FlagCompletion = std::function<void(bool ok, const RequestAnswer& answerOrError)>;
    // Flag and text: true with the answer, false with a text answer holding the failure's description.
    using FlagAndTextCompletion = std::function<void(bool ok, const RequestAnswer& answerOrText)>;
    // Answer or text: the answer, or a text answer holding the failure's description.
    using AnswerOrTextCompletion = std::function<void(const RequestAnswer& answerOrText)>;

    // A news list on success (empty when the answer has none), or nothing with the failure.
    using NewsListCompletion = std::function<void(const QList<NewsModel>& news, const RequestAnswer& failure)>;
    // One article on success (nothing when the answer is not one), or nothing with the failure.
    using NewsCompletion = std::function<void(const std::optional<NewsModel>& news, const RequestAnswer& failure)>;

    [[nodiscard]] static RequestHelper& shareRequestHelper();

    // "init": the start-up values of the server (time, shop link, upload account, feedback id).
    void requestSystemInit(FlagCompletion complete);
    // "provider_list": the TV operators of a city, by its name.
    void requestProviderList(const QString& cityName, AnswerOrErrorCompletion complete);
    // Guide, channels and operators.
    // "channel_info" (sent with the operator's name): writes the answer's programme data into
    // the operator's stored channels (other operators listing the same ids keep theirs), saves
    // once and then calls done. An empty id list sends nothing; a failure or an answer that is
    // not a list changes nothing and never calls done.
    void requestChannelsInfo(const QString& channelIds, const ProviderModel& provider, std::function<void()> done);
    // "default": the operator's channel table (merged by the caller).
    void requestLivingChannelListWithProvider(qint64 providerId, AnswerOrErrorCompletion complete);
    // "area_list": the child areas of a parent area.
    void requestAreaListWithParentId(qint64 parentId, AnswerOrErrorCompletion complete);
    // "epg_list": one channel's schedule of a day.
    void requestChannelEPGListWithCid(qint64 cid, const QString& pdate, AnswerOrErrorCompletion complete);
    // "category_list": the channel categories; the seconds are not used.
    void requestSectionCatsWithSecondsToCache(double seconds, AnswerOrErrorCompletion complete);
    // "category_type": the channels of a category in the configured city.
    void requestChannelsWithCat(qint64 category, AnswerOrErrorCompletion complete);
    // "search_channel": the channels matching a keyword in the configured city.
    void requestChannelsWithKeywords(const QString& keyword, AnswerOrErrorCompletion complete);
    // "lanmu_cats": the hot-section categories; the list only when the answer is one, else
    // nothing (also on failure).
    void requestSectionCats(std::function<void(const std::optional<QJsonArray>& categories)> complete);
    // "rec_lanmu": the recommended sections of a category; "local" (exactly) also sends the city.
    void requestRecommendSectionsInCategory(const QString& category, AnswerOrErrorCompletion complete);

    // "send_comment": a programme review with an optional picture (sent as JPEG), as the
    // logged-in user. Without a session nothing is sent and the completion gets a failure.
    void requestSendReviewToServerWithImage(const QImage& image, const QString& contents, quint64 pid,
                                            AnswerOrErrorCompletion complete);

    // Start-up.
    // "count_capa": the install count; the block gets the answer only when its "status" is 1,
    // and the failure.
    void requestAppInstallOrUpdate(AnswerOrErrorCompletion complete);
    // "auth": the partner attribution; a missing code travels as "(null)".
    void authWithCode(const QString& code, const QString& authId, AnswerOrErrorCompletion complete);
    // "home_pic": the splash picture.
    void requestSplashImages(FlagCompletion complete);

    // Accounts. The password never travels: "pwd" is its MD5 digest.
    void userLogin(const QString& user, const QString& password, AnswerOrTextCompletion complete);
    void userRegist(const QString& user, const QString& password, AnswerOrErrorCompletion complete);
    // "binding": logs in with a social account's token.
    void bindUserWithToken(const TokenModel& token, AnswerOrErrorCompletion complete);
    // "user_info" of the given session id; without one nothing is sent and the completion
    // gets a failure.
    void requestUserInfosWithUID(const QString& uid, AnswerOrErrorCompletion complete);
    // "update_userinfo": the user's profile fields as a form, as the user's session.
    void requestSaveUserInfosWithUser(const UserModel& user, AnswerOrErrorCompletion complete);
    // "reg_agr": the registration agreement as HTML under "content".
    void requestUserAgreement(AnswerOrErrorCompletion complete);

    // News and programmes.
    void requestNewsList(const QString& appid, quint64 pid, qint64 category, quint64 page, quint64 pageCount,
                         NewsListCompletion complete);
    void requestNews(quint64 newsId, NewsCompletion complete);
    void requestNewsTopicList(quint64 topicId, quint64 page, quint64 pageCount, AnswerOrErrorCompletion complete);
    void requestProgramDetailWithType(const QString& type, const QString& rid, AnswerOrErrorCompletion complete);
    void requestProgramWeibosForPage(quint64 page, quint64 pid, AnswerOrErrorCompletion complete);
    // "list_interact": the interactions of the shake screen.
    void requestInteractList(AnswerOrErrorCompletion complete);

    // The logged-in user's session id ("" when nobody is logged in).
    [[nodiscard]] static QString sessionId();

    // The road: sends one content request; done runs once, on the main thread, never inside
    // this call. A missing completion is allowed (the request is still sent).
    void send(const ContentRequest& request, AnswerOrErrorCompletion done);

    // Adapters from the road's outcome to the other completion kinds.
    [[nodiscard]] static AnswerOrErrorCompletion flag(FlagCompletion complete);
    [[nodiscard]] static AnswerOrErrorCompletion flagAndText(FlagAndTextCompletion complete);
    [[nodiscard]] static AnswerOrErrorCompletion answerOrText(AnswerOrTextCompletion complete);

    RequestHelper(const RequestHelper&) = delete;
    RequestHelper& operator=(const RequestHelper&) = delete;

private:
    RequestHelper() = default;

    void start(const ContentRequest& request, AnswerOrErrorCompletion done);
    static void failWithoutSending(const ContentRequest& request, const HTTPError& error, AnswerOrErrorCompletion done);
    // Whether a failure is worth a log line: not when the same request last failed the same way
    // (a start that asks an absent server again every half minute). An answer forgets the failure.
    bool isNewFailure(const QString& operation, const QString& description);
    void forgetFailure(const QString& operation);

    std::mutex m_failuresMutex;
    QHash<QString, QString> m_lastFailures;

};
