// The stand-in server as its own program, for running the app against it.
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/StopSignals.h"
#include "server/CodeLibraryOperations.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The application object must exist before the parser processes it and before the server is
    // made; exec() later runs the event loop the server answers in.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvex-server"));
    // The stand-in is built and installed with the app: it tells the app's version.
    const AppInfo& info = AppInfo::instance();
    // The version reads as "<short version> (<build version>)".
    QCoreApplication::setApplicationVersion(QStringLiteral("%1 (%2)").arg(info.shortVersion(), info.buildVersion()));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in of the content and IR code library server"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free one, printed)."),
                                        QStringLiteral("port"), QStringLiteral("8787"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder of sample answers."), QStringLiteral("dir"),
                                        StandInServer::defaultDataDir());
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Configuration file (keys, credential)."),
                                          QStringLiteral("file"));
    const QCommandLineOption pushOption(QStringLiteral("push-dir"),
                                        QStringLiteral("Writes the sample push payloads, pointing at this server, into this folder."),
                                        QStringLiteral("dir"));
    const QCommandLineOption stateOption(QStringLiteral("state-dir"),
                                         QStringLiteral("Keeps the accounts and their sessions in this folder across runs."),
                                         QStringLiteral("dir"));
    parser.addOptions({portOption, dataOption, configOption, pushOption, stateOption});
    // process() itself prints help or version, or an error for an unknown option, and ends the
    // program.
    parser.process(app);

    // A configuration that fails to load is reported, but the server still starts without it.
    if (parser.isSet(configOption)) {
        QString error;
        if (!Configuration::instance().load(parser.value(configOption), &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }

    bool ok = false;
    // toUInt fails on empty, signed or non-numeric text such as "-1" or "80a"; 70000 parses but is
    // out of range. Both exit with 2, apart from 1 for a port that cannot be listened on.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "The port must be a number from 0 to 65535.\n");
        return 2;
    }
    StandInServer server(parser.value(dataOption));
    if (parser.isSet(stateOption))
        server.setStateDir(parser.value(stateOption));
    // Both sets of operations are registered on the server before it starts listening.
    ContentOperations::install(server);
    CodeLibraryOperations::install(server);
    // One line per request in the log: what the app asked for and how it was answered.
    server.setRequestLog([](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    });
    // The cast cannot truncate: the port was checked to be at most 65535.
    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%u (is it already in use?).\n", port);
        return 1;
    }
    // The samples are written after start(): with port 0 the address they point at is known only
    // once the server listens. A failure is reported and the server keeps running.
    if (parser.isSet(pushOption) && !server.writePushSamples(parser.value(pushOption)))
        std::fprintf(stderr, "Cannot write the sample pushes into %s\n", qPrintable(parser.value(pushOption)));
    std::printf("Stand-in server listening on %s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);

    // Quits through the event loop: nothing of Qt may be called from the signal handler itself.
    const StopSignals stopSignals([] { QCoreApplication::quit(); });
    const int rc = app.exec();
    // The server is stopped once the loop returns, before the loop's exit code is passed on.
    server.stop();
    return rc;
}
