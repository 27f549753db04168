#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

class QTimer;

// One hidden web page loaded by a helper program of its own (corvex-webpage, built next to the
// app), so that Chromium, its threads and its tens of MB live in that short-lived process and
// never in the app's: Qt keeps a web engine it has started until the process ends.
//
// The helper loads the page and reports, one line each on its standard output, every navigation
// to one of the answer schemes (never followed), then how the page ended. The child is a peer,
// not a part of the app: only "answer <URL>" lines whose URL has one of the answer schemes are
// handed on; anything else it writes is ignored. It ends when the page has finished or failed,
// after its time limit, or when its standard input closes (the app ending, even by a crash);
// the app also stops it when this object goes.
class WebPageProcess final : public QObject {
    Q_OBJECT

public:
    static constexpr auto kHelperName = "corvex-webpage";
    static constexpr auto kHelperVariable = "CORVEX_WEBPAGE_HELPER";
    // How long the helper may take over its page (its own limit; the app kills it a little later).
    static constexpr int kTimeLimitSeconds = 30;
    // What a child may write before a line ends; a longer line is dropped.
    static constexpr int kMaxLineLength = 16 * 1024;

    // Runs `program` with `leadingArguments` before the helper's own arguments.
    explicit WebPageProcess(QString program, QStringList leadingArguments = {}, QObject* parent = nullptr);
    ~WebPageProcess() override;
    WebPageProcess(const WebPageProcess&) = delete;
    WebPageProcess& operator=(const WebPageProcess&) = delete;

    // The helper next to the running program (or in ../lib/corvex, where an installed app keeps
    // it); empty when there is none. CORVEX_WEBPAGE_HELPER names another file; set but empty (or
    // naming nothing runnable), none is used and hidden pages are loaded in the app's process.
    [[nodiscard]] static QString findHelper();

    // Starts the helper on `page`, which must be an http or https address of `site`'s origin;
    // answers of `answerSchemes` are taken. False (and nothing started, no signal) for another
    // address, or when a page was started already. Otherwise ended() comes once, however the
    // child ends: a program that cannot be started ends at once.
    bool start(const QUrl& page, const QUrl& site, const QStringList& answerSchemes,
               int timeLimitSeconds = kTimeLimitSeconds);
    // Lets the child go: its standard input closes, so it ends by itself; killed if it does not.
    void stop();
    [[nodiscard]] bool isRunning() const;

signals:
    // The page navigated to this address of an answer scheme.
    void answered(const QUrl& url);
    // The child has ended (finished, failed, timed out, stopped, crashed or never started).
    void ended();

private:
    void readAnswers();
    void takeLine(const QByteArray& line);
    void finish();

    QString m_program;
    QStringList m_leadingArguments;
    QProcess* m_process = nullptr;
    QTimer* m_killTimer = nullptr;
    QByteArray m_pending;
    bool m_discardingLine = false;
    QStringList m_answerSchemes;
    bool m_started = false;
    bool m_ended = false;
};
