#pragma once

#include "server/StandInRequest.h"
#include "server/StandInResponse.h"
#include "server/StandInSwitches.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class HeadGatedServer;

// A stand-in for the maker's server: answers GET and POST on "/dov2012/l4.php", dispatching on
// the operation name `c`, from handlers registered in code or from the sample file
// "<data dir>/<c>.json". Tests run it in-process on a free port of 127.0.0.1; the
// corvex-server executable runs it on a fixed port for the app.
class StandInServer final {
public:
    using Handler = std::function<StandInResponse(const StandInRequest&)>;
    // Returns an answer to refuse the request with, or nothing to let it through.
    using Check = std::function<std::optional<StandInResponse>(const StandInRequest&)>;

    static constexpr auto kEndpointPath = "/dov2012/l4.php";
    // Files of "<data dir>/static" are served under this path.
    static constexpr auto kStaticPath = "/static";
    // Live streams: any address under "/live/" answers one redirect to the sample HLS stream
    // (or to the sample video when the stream was not made), which are made at build time
    // (ffmpeg) and served under kMediaPath. The switches of operation kStreamSwitches apply to
    // the stream addresses.
    static constexpr auto kStreamPathPattern = R"(/live/(.+))";
    static constexpr auto kMediaPath = "/media";
    static constexpr auto kSampleVideo = "/media/sample.mp4";
    static constexpr auto kLiveStream = "/media/live/index.m3u8";
    static constexpr auto kStreamSwitches = "live-stream";
    // The help and feedback pages of the setup screens.
    static constexpr auto kHelpPathPattern = R"(/help/all/ios/1002/([A-Za-z0-9_]+)\.html)";

    explicit StandInServer(QString dataDir = defaultDataDir());
    ~StandInServer();

    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    [[nodiscard]] static QString defaultDataDir();

    // Port 0 takes a free one. True when listening.
    bool start(quint16 port = 0, const QString& host = QStringLiteral("127.0.0.1"));
    void stop();
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QString baseUrl() const;
    // The same server under a host name that is not the maker's ("localhost"), for pages that
    // stand for another site.
    [[nodiscard]] QString elsewhereUrl() const;
    [[nodiscard]] QString dataDir() const { return m_dataDir; }

    // The answer of operation c (for m "live" and "vod" alike).
    void setOperation(const QString& c, Handler handler);
    // Checks run on every request before its operation, in the order added.
    void addCheck(Check check);
    // Switches for operation c; an empty c applies to every operation without its own.
    void setSwitches(const QString& c, const StandInSwitches& switches);
    void clearSwitches();
    // The switches in force for operation c (its own, else those for every operation).
    [[nodiscard]] StandInSwitches switchesFor(const QString& c) const;

    // The history keeps the latest requests only (and the latest static paths and lookups):
    // a server left running never grows without bound. Bodies beyond the body limit are refused
    // with 413 before they are read.
    static constexpr qsizetype kDefaultHistoryLimit = 1000;
    static constexpr qsizetype kDefaultBodyLimit = 16 * 1024 * 1024;
    void setHistoryLimit(qsizetype limit);
    // Takes effect at the next start().
    void setBodyLimit(qsizetype bytes);
    // A request's head must arrive whole within this time, else it is answered 408 and its
    // connection closed; until then a connection holds no worker, so slow or idle clients do not
    // keep the others waiting. Takes effect at the next start().
    static constexpr int kDefaultHeadTimeLimitMs = 4000;
    void setHeadTimeLimit(int milliseconds);
    // A connection that sends nothing is kept this long (a client opens connections ahead of its
    // requests), then closed without an answer: longer than an access manager keeps an unused
    // connection (two minutes), so that it is the client that lets it go. Takes effect at the
    // next start().
    static constexpr int kDefaultIdleTimeLimitMs = 180000;
    void setIdleTimeLimit(int milliseconds);
    // A request's body must arrive whole within this time of its head's end, else it is answered
    // 408 and its connection closed; until then it holds no worker either. Takes effect at the
    // next start().
    static constexpr int kDefaultBodyTimeLimitMs = 10000;
    void setBodyTimeLimit(int milliseconds);
    // How many connections are held at once until their requests are complete, and of those how
    // many from one client address, idle or not; a new connection beyond them closes the oldest
    // idle one of its address, or of all, and one of an address whose share holds only requests
    // under way is refused (503). The places are fewer where the process may not open enough
    // descriptors. Take effect at the next start().
    static constexpr int kDefaultConnectionPlaces = 4096;
    static constexpr int kDefaultConnectionsPerAddress = 256;
    void setConnectionPlaces(int places, int perAddress = kDefaultConnectionsPerAddress);
    // The places of the running server, and how many of them hold a connection now (0 when
    // stopped).
    [[nodiscard]] int connectionPlaces() const;
    [[nodiscard]] int connectionsHeld() const;
    // Of those, the ones whose request has begun to arrive.
    [[nodiscard]] int requestsUnderWay() const;
    // Requests received since the start or the last clearRequests(), including those the
    // history no longer holds.
    [[nodiscard]] qsizetype requestCount() const;

    [[nodiscard]] QList<StandInRequest> requests() const;
    [[nodiscard]] QList<StandInRequest> requestsFor(const QString& c) const;
    void clearRequests();
    // The paths of the static files served so far.
    [[nodiscard]] QStringList staticRequests() const;
    // The requests on stream addresses so far, as "<method> <path>".
    [[nodiscard]] QStringList streamRequests() const;
    [[nodiscard]] static QString sampleMediaDir();
    // Where the stream addresses lead: kLiveStream when it was made, else kSampleVideo.
    [[nodiscard]] static QString liveStreamPath();
    // The app store's version lookup ("/lookup?id=&country="): its answer names this version
    // ("3.10" at first; an empty one answers no results); the queries of the lookups made so far, in order.
    static constexpr auto kStoreLookupPath = "/lookup";
    void setStoreVersion(const QString& version, const QString& releaseNotes = QString());
    [[nodiscard]] QStringList storeLookups() const;

    // The requests for the web site's pages under kMallPath (mall and quiz) and for the quiz
    // page of elsewhere, headers included, in order.
    [[nodiscard]] QList<StandInRequest> webPageRequests() const;

    // The partner the attribution page names ("undefined" at first).
    void setAttributionPartner(const QString& partner);

    // A folder where the operations keep what a real server keeps across restarts (accounts and
    // their sessions); none (the default) keeps everything in memory. Set before installing them.
    void setStateDir(const QString& dir) { m_stateDir = dir; }
    [[nodiscard]] QString stateDir() const { return m_stateDir; }

    // Hears one line per answered request ("GET /path c=operation 200"): method, path, the
    // operation for the endpoint and the status, never the query or a credential. Called on the
    // server's thread; set before start().
    void setRequestLog(std::function<void(const QString& line)> log);

    // Blocks until count requests arrived or the time (ms) ran out; true when they did.
    bool waitForRequests(int count, int timeoutMs) const;

    // The sample file of operation c as an answer, or nothing when there is none.
    [[nodiscard]] std::optional<StandInResponse> sampleAnswer(const QString& c) const;
    // Sample text with its "${BASE_URL}" and "${ELSEWHERE_URL}" placeholders naming this
    // server's addresses.
    [[nodiscard]] QByteArray withBaseUrl(QByteArray sample) const;

    // The sample push payloads ("<data dir>/push/*.json"), written into `dir` (made when missing)
    // with the addresses they open pointing at this server, so they work on whatever port it
    // runs. The paths written, or nothing when the folder cannot be written.
    [[nodiscard]] std::optional<QStringList> writePushSamples(const QString& dir) const;

private:
    // The stages of start(), in this order: the server and its limits, the request log, the
    // routes (the endpoint first), the folders served as files, and the port.
    void makeServer();
    void logRequests();
    void routeEndpoint();
    // The pages for trying the in-app browser by hand (demo, frame, who-am-I) and the first
    // launch's attribution page.
    void routeDemoPages();
    void routeStoreLookup();
    void routeHelpPages();
    // The web site's pages: mall and quiz, download, shop, programme shares.
    void routeSitePages();
    void routeStreams();
    void mountFiles();
    // Binds host:port (any free port for 0) and listens on the server's thread; false, with the
    // server let go, when the port cannot be bound.
    bool bindAndListen(quint16 port, const QString& host);

    // `received`: the Scheduler's time when the request was recorded, which a delayed answer
    // counts from.
    StandInResponse dispatch(const StandInRequest& request, double received);
    void holdUntilStopped();
    // Holds until `seconds` passed on the Scheduler's clock after `start`, or the server stops.
    void holdFor(double start, double seconds);
    // Drops the oldest history entries past the limit; m_mutex held.
    void trimHistory();

    QString m_dataDir;
    std::function<void(const QString& line)> m_requestLog;
    std::unique_ptr<HeadGatedServer> m_server;
    std::thread m_thread;
    quint16 m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QHash<QString, Handler> m_handlers;
    QList<Check> m_checks;
    QHash<QString, StandInSwitches> m_switches;
    QList<StandInRequest> m_requests;
    qsizetype m_requestCount = 0;
    qsizetype m_historyLimit = kDefaultHistoryLimit;
    qsizetype m_bodyLimit = kDefaultBodyLimit;
    int m_headTimeLimitMs = kDefaultHeadTimeLimitMs;
    int m_idleTimeLimitMs = kDefaultIdleTimeLimitMs;
    int m_bodyTimeLimitMs = kDefaultBodyTimeLimitMs;
    int m_connectionPlaces = kDefaultConnectionPlaces;
    int m_perAddress = kDefaultConnectionsPerAddress;
    QStringList m_staticPaths;
    QList<StandInRequest> m_webPageRequests;
    QStringList m_streamRequests;
    QString m_storeVersion = QStringLiteral("3.10");
    QString m_storeNotes = QStringLiteral("修复了已知问题，节目单加载更快。");
    QStringList m_storeLookups;
    QString m_attributionPartner = QStringLiteral("undefined");
    QString m_stateDir;
    bool m_stopping = false;
};
