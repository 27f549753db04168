/*
 * Runs an HTTP server through cpp-httplib behind the request head gate, recording requests for
 * tests and answering them. The endpoint path sends each request to its operation, named by "c",
 * through that operation's switches, the registered checks, a handler or a sample JSON file from
 * the data folder. Other routes serve web pages, store lookups, help pages, stream redirects and
 * mounted files. start() builds the server, registers every route, binds and listens on its own
 * thread, and stop() wakes any held request, stops the server and joins the thread. Shared state
 * lives under m_mutex, and m_changed is notified after each record and on stopping.
 */
#include "server/StandInServer.h"

#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "platform/core/WholeFile.h"
#include "server/ClientChecks.h"
#include "server/HeadGatedServer.h"
#include "server/StandInCipher.h"
#include "server/StandInHelpPages.h"
#include "server/StandInWebPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <httplib.h>

#include <algorithm>
#include <chrono>

namespace {

// Real time that any held request waits at most, so a test that never moves its clock, or never
// stops the server, cannot keep a worker forever.
constexpr auto kHoldLimit = std::chrono::seconds(120);
// How often holdFor() looks at the clock, which may be virtual, while it waits.
constexpr auto kHoldPoll = std::chrono::milliseconds(5);

// Decodes the bytes as UTF-8 and uses the explicit length, so embedded zero bytes are kept.
QString fromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Empty pairs are skipped and a pair without "=" gets an empty value. For example, "a=1&&b" gives
// ("a", "1") and ("b", "").
QList<QPair<QString, QString>> decodeQuery(const QByteArray& raw)
{
    QList<QPair<QString, QString>> items;
    if (raw.isEmpty())
        return items;
    for (const QByteArray& pair : raw.split('&')) {
        if (pair.isEmpty())
            continue;
        const auto eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // A form body writes blanks as "+"; a query from our clients never has a raw "+".
        key.replace('+', ' ');
        // "+" is turned into a blank before percent decoding, so "a%2Bb" still decodes to "a+b"
        // while "a+b" becomes "a b".
        value.replace('+', ' ');
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

// Copies an httplib request into the recorded form. Headers are keyed in lower case, and when a
// name repeats, the value inserted last is kept.
StandInRequest recordOf(const httplib::Request& req)
{
    StandInRequest r;
    r.method = fromStd(req.method);
    r.path = fromStd(req.path);
    r.remoteAddress = fromStd(req.remote_addr);
    // Only the text after the first "?" of the target is the query. The path comes from httplib's
    // own parse.
    const auto q = req.target.find('?');
    if (q != std::string::npos)
        r.rawQuery = QByteArray::fromStdString(req.target.substr(q + 1));
    r.query = decodeQuery(r.rawQuery);
    for (const auto& [name, value] : req.headers)
        r.headers.insert(QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value));
    r.body = QByteArray::fromStdString(req.body);
    const QByteArray contentType = r.header("content-type");
    // A URL-encoded form body is decoded into fields the same way a query is, and a repeated key
    // keeps its last value.
    if (contentType.startsWith("application/x-www-form-urlencoded")) {
        for (const auto& [k, v] : decodeQuery(r.body))
            r.fields.insert(k, v);
    }
    // Multipart parts without a file name are treated as text fields. Parts with one are kept as
    // files, with their content type.
    for (const auto& [name, part] : req.files) {
        if (part.filename.empty()) {
            r.fields.insert(fromStd(name), fromStd(part.content));
        } else {
            r.files.append(StandInFilePart{fromStd(name), fromStd(part.filename), fromStd(part.content_type),
                                           QByteArray::fromStdString(part.content)});
        }
    }
    // "m" and "c" come from the query first. An absent or empty query value falls back to the form
    // field of the same name.
    r.m = r.queryValue(QStringLiteral("m"));
    if (r.m.isEmpty())
        r.m = r.fields.value(QStringLiteral("m"));
    r.c = r.queryValue(QStringLiteral("c"));
    if (r.c.isEmpty())
        r.c = r.fields.value(QStringLiteral("c"));
    return r;
}

void answerHtml(httplib::Response& res, const QByteArray& page)
{
    res.set_content(page.toStdString(), "text/html; charset=utf-8");
}

// A folder of the installed server (bin/corvex-server finds ../share/corvex/server/<name>), or ""
// where the server runs from its build folder.
QString installedFolder(const QString& name)
{
    // applicationDirPath() needs a QCoreApplication, so without one there is no installed folder.
    if (!QCoreApplication::instance())
        return {};
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/corvex/server/") + name);
    // Only an existing directory counts. Otherwise the callers go on to their next choice.
    return QFileInfo(folder).isDir() ? folder : QString();
}

// Extra headers are set first, then the body along with its content type.
void write(httplib::Response& res, const StandInResponse& answer)
{
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        res.set_header(name.toStdString(), value.toStdString());
    res.set_content(answer.body.toStdString(), answer.contentType.toStdString());
}

} // namespace

StandInServer::StandInServer(QString dataDir)
    : m_dataDir(std::move(dataDir))
{
}

StandInServer::~StandInServer()
{
    stop();
}

// Tried in order: the CORVEX_SERVER_DATA environment variable, the installed data folder, the
// compile-time folder, and finally "server/data" relative to the working directory.
QString StandInServer::defaultDataDir()
{
    const QByteArray env = qgetenv("CORVEX_SERVER_DATA");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    if (const QString installed = installedFolder(QStringLiteral("data")); !installed.isEmpty())
        return installed;
#ifdef CORVEX_SERVER_DATA_DIR
    return QStringLiteral(CORVEX_SERVER_DATA_DIR);
#else
    return QStringLiteral("server/data");
#endif
}

// Does nothing while a server exists. A failed bind resets m_server, so start() can be called
// again.
bool StandInServer::start(quint16 port, const QString& host)
{
    if (m_server)
        return true;
    makeServer();
    logRequests();
    routeEndpoint();
    routeDemoPages();
    routeStoreLookup();
    routeHelpPages();
    routeSitePages();
    routeStreams();
    mountFiles();
    return bindAndListen(port, host);
}

// m_stopping is cleared so that held requests wait again after an earlier stop.
void StandInServer::makeServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = false;
    }
    // The limits set through the setters are copied under the lock. Setters called after start()
    // only take effect on the next start().
    RequestHeadGate::Limits limits;
    {
        std::lock_guard lock(m_mutex);
        limits.headTime = std::chrono::milliseconds(m_headTimeLimitMs);
        limits.idleTime = std::chrono::milliseconds(m_idleTimeLimitMs);
        limits.bodyTime = std::chrono::milliseconds(m_bodyTimeLimitMs);
        limits.bodyBytes = std::size_t(m_bodyLimit);
        limits.places = std::size_t(m_connectionPlaces);
        limits.perAddress = std::size_t(m_perAddress);
    }
    // The worker count is httplib's own thread pool size.
    m_server = std::make_unique<HeadGatedServer>(limits, CPPHTTPLIB_THREAD_POOL_COUNT);
    // One request per connection (the gated server answers each with "Connection: close"). A
    // connection waits at the gate until its request is whole, and stop() closes those waiting
    // at once; a worker answering never reads from its client.
    m_server->set_keep_alive_max_count(1);
    {
        std::lock_guard lock(m_mutex);
        // The same body limit is given to httplib as to the gate.
        m_server->set_payload_max_length(size_t(m_bodyLimit));
    }
}

// The logger is installed only if setRequestLog() was called before start(). It captures a copy of
// the function, so a later change does not reach a server that is already running.
void StandInServer::logRequests()
{
    if (!m_requestLog)
        return;
    // Each line reads "<method> <path> [c=<op>] <status>", for example "POST /api c=login 200".
    m_server->set_logger([log = m_requestLog](const httplib::Request& req, const httplib::Response& res) {
        QString line = fromStd(req.method) + QLatin1Char(' ') + fromStd(req.path);
        const QString c = QString::fromStdString(req.get_param_value("c"));
        if (!c.isEmpty())
            line += QStringLiteral(" c=") + c;
        log(line + QLatin1Char(' ') + QString::number(res.status));
    });
}

void StandInServer::routeEndpoint()
{
    // GET and POST share this handler, so an operation can be sent either way.
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        const StandInRequest request = recordOf(req);
        // Read before the request is seen: a test that sees it may move the virtual clock on at
        // once, and a delay counted from a later reading would then never end.
        const double received = Scheduler::instance().now();
        {
            std::lock_guard lock(m_mutex);
            // m_requestCount counts every request since the last clear, while m_requests is
            // trimmed to the history limit. waitForRequests() reads the count, so it keeps working
            // past the limit.
            m_requests.append(request);
            ++m_requestCount;
            trimHistory();
        }
        // Notified after the lock is released, so the woken waiter can take the lock at once.
        m_changed.notify_all();
        write(res, dispatch(request, received));
    };
    m_server->Get(kEndpointPath, handle);
    m_server->Post(kEndpointPath, handle);
}

void StandInServer::routeDemoPages()
{
    m_server->Get(StandInWebPages::kDemoPath, [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(StandInWebPages::demoPage(baseUrl()).toStdString(), "text/html; charset=utf-8");
    });
    m_server->Get(StandInWebPages::kFramePath, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(StandInWebPages::framePage().toStdString(), "text/html; charset=utf-8");
    });
    m_server->Get(StandInWebPages::kWhoAmIPath, [](const httplib::Request& req, httplib::Response& res) {
        const QString uid = QString::fromStdString(req.get_param_value("uid"));
        const QString client = QString::fromStdString(req.get_header_value("client"));
        res.set_content(StandInWebPages::whoAmIPage(uid, client).toStdString(), "text/html; charset=utf-8");
    });
    // The attribution page is also recorded among the static paths, so tests read both kinds from
    // staticRequests().
    m_server->Get(StandInWebPages::kAttributionPath, [this](const httplib::Request& req, httplib::Response& res) {
        QString partner;
        {
            std::lock_guard lock(m_mutex);
            partner = m_attributionPartner;
            m_staticPaths.append(QString::fromStdString(req.path));
            trimHistory();
        }
        m_changed.notify_all();
        res.set_content(StandInWebPages::attributionPage(partner).toStdString(), "text/html; charset=utf-8");
    });
}

void StandInServer::routeStoreLookup()
{
    m_server->Get(kStoreLookupPath, [this](const httplib::Request& req, httplib::Response& res) {
        QJsonObject app;
        {
            std::lock_guard lock(m_mutex);
            // Parameters are sorted so that the record does not depend on the order the client
            // sent them in: "id=1&country=cn" is recorded as "country=cn&id=1".
            QStringList query;
            for (const auto& [name, value] : req.params)
                query.append(QString::fromStdString(name) + QLatin1Char('=') + QString::fromStdString(value));
            query.sort();
            m_storeLookups.append(query.join(QLatin1Char('&')));
            trimHistory();
            app.insert(QStringLiteral("version"), m_storeVersion);
            app.insert(QStringLiteral("releaseNotes"), m_storeNotes);
        }
        m_changed.notify_all();
        // An empty version stands for an app the store does not know.
        const QJsonArray results = app.value(QStringLiteral("version")).toString().isEmpty() ? QJsonArray() : QJsonArray{app};
        // For example, with no version set the answer is {"resultCount":0,"results":[]}.
        const QJsonObject answer{{QStringLiteral("resultCount"), results.size()}, {QStringLiteral("results"), results}};
        res.set_content(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    });
    // The store's page of the app, for the update offer's "更新".
    m_server->Get(StandInWebPages::kStorePagePattern, [this](const httplib::Request&, httplib::Response& res) {
        // Both values are read under the lock and the page is built outside it.
        QString version;
        QString notes;
        {
            std::lock_guard lock(m_mutex);
            version = m_storeVersion;
            notes = m_storeNotes;
        }
        res.set_content(StandInWebPages::storePage(version, notes).toStdString(), "text/html; charset=utf-8");
    });
}

void StandInServer::routeHelpPages()
{
    m_server->Get(kHelpPathPattern, [](const httplib::Request& req, httplib::Response& res) {
        // The page name captured by the path pattern.
        const QString page = QString::fromStdString(req.matches[1].str());
        // The drawer's help and feedback pages live under the same folder as the add-remote ones.
        if (page == QLatin1String("10100")) {
            res.set_content(StandInWebPages::helpPage().toStdString(), "text/html; charset=utf-8");
            return;
        }
        if (page == QLatin1String("feedback")) {
            res.set_content(StandInWebPages::feedbackPage(QString::fromStdString(req.get_param_value("uid"))).toStdString(),
                            "text/html; charset=utf-8");
            return;
        }
        // Any other name is looked up in the help table, and one not found is answered 404 with
        // the missing page.
        const std::optional<QByteArray> html = StandInHelpPages::page(page);
        if (!html) {
            res.status = 404;
            res.set_content(StandInHelpPages::missingPage().toStdString(), "text/html; charset=utf-8");
            return;
        }
        res.set_content(html->toStdString(), "text/html; charset=utf-8");
    });
    // A feedback form sent from either feedback page is thanked for.
    m_server->Post(kHelpPathPattern, [](const httplib::Request& req, httplib::Response& res) {
        // Only the feedback form can be posted to. Any other page name gets the 404 page.
        if (req.matches[1].str() != "feedback") {
            res.status = 404;
            res.set_content(StandInHelpPages::missingPage().toStdString(), "text/html; charset=utf-8");
            return;
        }
        res.set_content(StandInWebPages::feedbackThanksPage().toStdString(), "text/html; charset=utf-8");
    });
    m_server->Get(StandInWebPages::kHelpPath, [](const httplib::Request&, httplib::Response& res) {
        answerHtml(res, StandInWebPages::helpPage());
    });
    m_server->Get(StandInWebPages::kFeedbackPath, [](const httplib::Request& req, httplib::Response& res) {
        answerHtml(res, StandInWebPages::feedbackPage(QString::fromStdString(req.get_param_value("uid"))));
    });
}

void StandInServer::routeSitePages()
{
    // Records the whole request in m_webPageRequests before the page is answered, so a test that
    // waits on it also sees what was asked for.
    const auto recordWebPage = [this](const httplib::Request& req) {
        {
            std::lock_guard lock(m_mutex);
            m_webPageRequests.append(recordOf(req));
            trimHistory();
        }
        m_changed.notify_all();
    };
    m_server->Get(StandInWebPages::kMallPath, [this, recordWebPage](const httplib::Request& req, httplib::Response& res) {
        recordWebPage(req);
        const QString mod = QString::fromStdString(req.get_param_value("mod"));
        // "mod=interact" gets the quiz page, built from uid, l_id and the "client" header. Any
        // other mod, including none, gets the mall page.
        if (mod == QLatin1String("interact")) {
            answerHtml(res, StandInWebPages::quizPage(baseUrl(), QString::fromStdString(req.get_param_value("uid")),
                                                      QString::fromStdString(req.get_param_value("l_id")),
                                                      QString::fromStdString(req.get_header_value("client"))));
            return;
        }
        answerHtml(res, StandInWebPages::mallPage(mod, QString::fromStdString(req.get_param_value("code"))));
    });
    m_server->Get(StandInWebPages::kQuizElsewherePath, [this, recordWebPage](const httplib::Request& req, httplib::Response& res) {
        recordWebPage(req);
        answerHtml(res, StandInWebPages::quizElsewherePage(baseUrl()));
    });
    m_server->Get(StandInWebPages::kDownloadPath, [](const httplib::Request&, httplib::Response& res) {
        answerHtml(res, StandInWebPages::downloadPage());
    });
    m_server->Get(StandInWebPages::kShopPath, [](const httplib::Request&, httplib::Response& res) {
        answerHtml(res, StandInWebPages::shopPage());
    });
    m_server->Get(StandInWebPages::kProgrammeSharePattern, [this](const httplib::Request& req, httplib::Response& res) {
        // The programme's own record of the sample details, else the plain one.
        const auto sample = sampleAnswer(QStringLiteral("pgm_details"));
        const QJsonObject all = sample ? QJsonDocument::fromJson(sample->body).object() : QJsonObject();
        // The record keyed by the captured programme id. An empty result, whether the key is
        // missing or the file is absent, falls back to "default".
        QJsonObject record = all.value(QLatin1String("records")).toObject().value(QString::fromStdString(req.matches[1].str())).toObject();
        if (record.isEmpty())
            record = all.value(QLatin1String("default")).toObject();
        const QString picture = record.value(QLatin1String("program_img")).toArray().first().toObject().value(QLatin1String("img_src")).toString();
        answerHtml(res, StandInWebPages::programmeSharePage(record.value(QLatin1String("program_name")).toString(), picture,
                                                            record.value(QLatin1String("more")).toObject().value(QLatin1String("m_details")).toString()));
    });
}

void StandInServer::routeStreams()
{
    // Every stream request is recorded as "<method> <path>" before it is answered.
    m_server->Get(kStreamPathPattern, [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(m_mutex);
            m_streamRequests.append(QString::fromStdString(req.method + ' ' + req.path));
            trimHistory();
        }
        m_changed.notify_all();
        // With neverAnswer set for the stream switches, the request is held until stop() or the
        // hold limit, and only then answered 503.
        if (switchesFor(QString::fromLatin1(kStreamSwitches)).neverAnswer) {
            holdUntilStopped();
            res.status = 503;
            return;
        }
        // Otherwise a 302 to the live stream if its file exists, else to the sample video.
        res.set_redirect((baseUrl() + liveStreamPath()).toStdString(), 302);
    });
}

void StandInServer::mountFiles()
{
    // Sample media is mounted only when a folder is known.
    if (const QString media = sampleMediaDir(); !media.isEmpty())
        m_server->set_mount_point(kMediaPath, media.toStdString());
    // Types for HLS playlists, TS segments and AAC audio among the mounted files.
    m_server->set_file_extension_and_mimetype_mapping("m3u8", "application/vnd.apple.mpegurl");
    m_server->set_file_extension_and_mimetype_mapping("ts", "video/mp2t");
    m_server->set_file_extension_and_mimetype_mapping("m4a", "audio/mp4");
    // The web site's own files (advert pictures and pages the sample answers point at).
    m_server->set_mount_point(kStaticPath, (m_dataDir + QStringLiteral("/static")).toStdString());
    // Called for files served from the mount points, and records each served path.
    m_server->set_file_request_handler([this](const httplib::Request& req, httplib::Response&) {
        {
            std::lock_guard lock(m_mutex);
            m_staticPaths.append(QString::fromStdString(req.path));
            trimHistory();
        }
        m_changed.notify_all();
    });
}

bool StandInServer::bindAndListen(quint16 port, const QString& host)
{
    const std::string hostName = host.toStdString();
    int bound = -1;
    // Port 0 lets the system pick a free port, and the chosen port is returned. A value of zero or
    // less means failure.
    if (port == 0)
        bound = m_server->bind_to_any_port(hostName);
    else
        bound = m_server->bind_to_port(hostName, port) ? port : -1;
    if (bound <= 0) {
        // Reset so m_server stays null after a failed bind, and start() can try again.
        m_server.reset();
        return false;
    }
    m_port = quint16(bound);
    m_server->widenAcceptQueue();
    // The thread holds a raw pointer. stop() joins it before resetting m_server, so the pointer
    // outlives every use.
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    return true;
}

void StandInServer::setStoreVersion(const QString& version, const QString& releaseNotes)
{
    std::lock_guard lock(m_mutex);
    m_storeVersion = version;
    // A null string leaves the notes as they were, while an empty but non-null one clears them.
    if (!releaseNotes.isNull())
        m_storeNotes = releaseNotes;
}

void StandInServer::setRequestLog(std::function<void(const QString& line)> log)
{
    // Not locked. It is read only when start() installs the logger.
    m_requestLog = std::move(log);
}

void StandInServer::setAttributionPartner(const QString& partner)
{
    std::lock_guard lock(m_mutex);
    m_attributionPartner = partner;
}

QStringList StandInServer::storeLookups() const
{
    std::lock_guard lock(m_mutex);
    return m_storeLookups;
}

QList<StandInRequest> StandInServer::webPageRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_webPageRequests;
}

QStringList StandInServer::streamRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_streamRequests;
}

// Tried in order: the CORVEX_SAMPLE_MEDIA environment variable, the installed media folder, the
// compile-time folder, and otherwise none.
QString StandInServer::sampleMediaDir()
{
    const QByteArray env = qgetenv("CORVEX_SAMPLE_MEDIA");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    if (const QString installed = installedFolder(QStringLiteral("media")); !installed.isEmpty())
        return installed;
#ifdef CORVEX_SAMPLE_MEDIA_DIR
    return QStringLiteral(CORVEX_SAMPLE_MEDIA_DIR);
#else
    return QString();
#endif
}

// kLiveStream is a URL under kMediaPath. Removing that prefix and adding the rest to the media
// folder gives the file checked on disk.
QString StandInServer::liveStreamPath()
{
    const QString media = sampleMediaDir();
    const QString stream = QString::fromLatin1(kLiveStream);
    if (!media.isEmpty() && QFile::exists(media + stream.mid(QString::fromLatin1(kMediaPath).size())))
        return stream;
    return QString::fromLatin1(kSampleVideo);
}

QStringList StandInServer::staticRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_staticPaths;
}

void StandInServer::stop()
{
    // Does nothing when not started or already stopped.
    if (!m_server)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Wakes requests held in holdFor() and holdUntilStopped(), so they return before the workers
    // are stopped.
    m_changed.notify_all();
    // A stop that comes before the listening thread got going would be lost and the join below
    // would wait forever, so let the thread start listening first.
    for (int i = 0; i < 400 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait above lasts at most 400 × 5 ms, two seconds.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server->finish();
    m_server.reset();
    // Afterwards baseUrl() and elsewhereUrl() use port 0 until the next start.
    m_port = 0;
}

QString StandInServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

// The same server under another host name, so a page looks as if it came from another origin.
QString StandInServer::elsewhereUrl() const
{
    return QStringLiteral("http://localhost:%1").arg(m_port);
}

// Replaces any handler already set for the operation. It is used by requests that arrive
// afterwards.
void StandInServer::setOperation(const QString& c, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handlers.insert(c, std::move(handler));
}

void StandInServer::addCheck(Check check)
{
    std::lock_guard lock(m_mutex);
    // Checks run in the order they were added, and the first refusal answers the request.
    m_checks.append(std::move(check));
}

void StandInServer::setSwitches(const QString& c, const StandInSwitches& switches)
{
    std::lock_guard lock(m_mutex);
    // The switches stored under the empty name apply to every operation without its own.
    m_switches.insert(c, switches);
}

void StandInServer::clearSwitches()
{
    std::lock_guard lock(m_mutex);
    m_switches.clear();
}

QList<StandInRequest> StandInServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<StandInRequest> StandInServer::requestsFor(const QString& c) const
{
    QList<StandInRequest> matching;
    // The list is copied under the lock by requests() and filtered without it.
    for (const auto& r : requests()) {
        if (r.c == c)
            matching.append(r);
    }
    return matching;
}

void StandInServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_requestCount = 0;
    m_staticPaths.clear();
    m_webPageRequests.clear();
    m_streamRequests.clear();
}

void StandInServer::setHistoryLimit(qsizetype limit)
{
    std::lock_guard lock(m_mutex);
    // At least 1, and the existing lists are trimmed at once.
    m_historyLimit = std::max<qsizetype>(limit, 1);
    trimHistory();
}

void StandInServer::setHeadTimeLimit(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    // At least 1 ms. The time, place and body limits are read in makeServer(), so they apply from
    // the next start().
    m_headTimeLimitMs = std::max(milliseconds, 1);
}

void StandInServer::setIdleTimeLimit(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_idleTimeLimitMs = std::max(milliseconds, 1);
}

void StandInServer::setBodyTimeLimit(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_bodyTimeLimitMs = std::max(milliseconds, 1);
}

void StandInServer::setConnectionPlaces(int places, int perAddress)
{
    std::lock_guard lock(m_mutex);
    m_connectionPlaces = std::max(places, 1);
    m_perAddress = std::max(perAddress, 1);
}

int StandInServer::connectionPlaces() const
{
    // Zero when the server is not running.
    return m_server ? int(m_server->places()) : 0;
}

int StandInServer::requestsUnderWay() const
{
    return m_server ? int(m_server->underWay()) : 0;
}

int StandInServer::connectionsHeld() const
{
    return m_server ? int(m_server->held()) : 0;
}

void StandInServer::setBodyLimit(qsizetype bytes)
{
    std::lock_guard lock(m_mutex);
    // Negative values become 0.
    m_bodyLimit = std::max<qsizetype>(bytes, 0);
}

qsizetype StandInServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requestCount;
}

// Callers must hold m_mutex. The oldest entries are removed from the front: with a limit of 100, a
// list of 103 loses its first 3.
void StandInServer::trimHistory()
{
    const auto trim = [this](auto& list) {
        if (list.size() > m_historyLimit)
            list.remove(0, list.size() - m_historyLimit);
    };
    trim(m_requests);
    trim(m_staticPaths);
    trim(m_webPageRequests);
    trim(m_streamRequests);
    trim(m_storeLookups);
}

bool StandInServer::waitForRequests(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked under the lock before any wait. The result is false only when the
    // timeout passes first.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requestCount >= count; });
}

std::optional<StandInResponse> StandInServer::sampleAnswer(const QString& c) const
{
    // Operation names are letters, digits and "_" only, so a name can never reach outside the folder.
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_]+$"));
    // An empty name also fails the pattern, so a request without "c" has no sample.
    if (!safeName.match(c).hasMatch())
        return std::nullopt;
    QFile file(m_dataDir + QLatin1Char('/') + c + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read whole on each call, so a sample file edited while the server runs is used at once. The
    // status is always 200.
    return StandInResponse::json(withBaseUrl(file.readAll()));
}

QByteArray StandInServer::withBaseUrl(QByteArray sample) const
{
    // Sample addresses point back at this server, whatever port it runs on. A site "elsewhere"
    // (outside the maker's hosts) is this server under another host name.
    return sample.replace("${BASE_URL}", baseUrl().toUtf8()).replace("${ELSEWHERE_URL}", elsewhereUrl().toUtf8());
}

std::optional<QStringList> StandInServer::writePushSamples(const QString& dir) const
{
    // Creates the folder and any missing parents first.
    if (!QDir().mkpath(dir))
        return std::nullopt;
    QStringList written;
    const QDir samples(m_dataDir + QStringLiteral("/push"));
    // Files are handled in name order. A failure part way leaves the files already written in
    // place and returns nothing.
    for (const QString& name : samples.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile in(samples.filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QString out = QDir(dir).filePath(name);
        // Read by whoever sends the pushes: as any file of theirs.
        if (!WholeFile::write(out, withBaseUrl(in.readAll()), WholeFile::Readers::AsBefore).written())
            return std::nullopt;
        written << out;
    }
    return written;
}

StandInSwitches StandInServer::switchesFor(const QString& c) const
{
    std::lock_guard lock(m_mutex);
    // No switches for the operation and none under the empty name give a default-constructed set.
    if (m_switches.contains(c))
        return m_switches.value(c);
    return m_switches.value(QString());
}

// Waits under m_mutex until the scheduler's clock reaches start + seconds, stop() is called, or
// kHoldLimit of real time passes. For example, with received 10.0 and a delay of 3, it returns
// once now() gives at least 13.0.
void StandInServer::holdFor(double start, double seconds)
{
    // Polled: the clock may be virtual, moved by the test on the main thread.
    std::unique_lock lock(m_mutex);
    const auto deadline = std::chrono::steady_clock::now() + kHoldLimit;
    while (!m_stopping && Scheduler::instance().now() < start + seconds && std::chrono::steady_clock::now() < deadline)
        m_changed.wait_for(lock, kHoldPoll);
}

void StandInServer::holdUntilStopped()
{
    std::unique_lock lock(m_mutex);
    // Returns on stop() or after kHoldLimit, whichever comes first.
    m_changed.wait_for(lock, kHoldLimit, [this] { return m_stopping; });
}

// Runs in order: never-answer, basic auth, the checks, the delay, then the answer from the
// handler, the sample or a 404. The switches then change that answer.
StandInResponse StandInServer::dispatch(const StandInRequest& request, double received)
{
    const StandInSwitches switches = switchesFor(request.c);
    if (switches.neverAnswer) {
        holdUntilStopped();
        return StandInResponse::json(QByteArray(), 503);
    }
    if (switches.requireBasicAuth) {
        if (auto challenge = ClientChecks::checkCredential(request))
            return *challenge;
    }

    QList<Check> checks;
    Handler handler;
    {
        // Checks and handler are copied under the lock and called without it.
        std::lock_guard lock(m_mutex);
        checks = m_checks;
        handler = m_handlers.value(request.c);
    }
    for (const auto& check : checks) {
        if (auto refusal = check(request))
            return *refusal;
    }
    // Only the request that gets the operation's answer waits, not a refused one.
    if (switches.delaySeconds > 0)
        holdFor(received, switches.delaySeconds);

    StandInResponse answer;
    if (handler) {
        answer = handler(request);
    } else if (auto sample = sampleAnswer(request.c)) {
        answer = *sample;
    } else {
        answer = StandInResponse::json(R"({"code":404,"msg":"unknown operation"})", 404);
    }

    // For example, blankBody together with status 500 gives an empty body with status 500. The
    // empty body then skips enciphering.
    if (switches.blankBody) {
        answer.status = 200;
        answer.body.clear();
    }
    if (switches.status != 0)
        answer.status = switches.status;
    // The enciphered body is gzip, and the added header says so.
    if (switches.encipher && !answer.body.isEmpty()) {
        answer.body = StandInCipher::encipher(answer.body);
        answer.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    }
    return answer;
}
