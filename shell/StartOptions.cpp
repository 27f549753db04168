/*
 * Turns the program's arguments into a StartRequest and loads the configuration files they name.
 * readStartOptions parses once with QCommandLineParser. A parse error, --help or --version fills
 * exitStatus and answer and returns before any option is read, so the caller prints the answer and
 * ends instead of starting. Otherwise every option is copied into StartOptions, and a valued
 * option that was not given stays an empty optional. loadConfigurations is then given the
 * collected config files and carries on past a failing one, gathering its message.
 */
#include "shell/StartOptions.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// Exit statuses: 0 when help or the version is answered, 1 for a command line that could not be
// parsed.
constexpr int kAnsweredStatus = 0;
constexpr int kMistakeStatus = 1;

// Yields nullopt for an absent option, so an option given with an empty value is still told apart
// from one not given.
std::optional<QString> valueIfSet(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
}

// A single line ending in a newline: the display name, the short version, then the build version
// in parentheses.
QString versionText()
{
    const AppInfo& info = AppInfo::instance();
    return QStringLiteral("%1 %2 (%3)\n").arg(info.displayName(), info.shortVersion(), info.buildVersion());
}

// Where a start without options keeps its data and which server it talks to.
QString defaultsText()
{
    // Takes the server address from the built-in defaults, not from the installed configuration,
    // so the help shows what a start without --config would use.
    const QString server = Configuration::defaults().value(QString::fromLatin1(Configuration::kServerBaseUrl)).toString();
    return QStringLiteral("\nData folder (--data-root, or the variable CORVEX_DATA_ROOT, names another):\n  %1\n"
                          "Server (a --config file's \"serverBaseUrl\" names another; corvex-server is a\n"
                          "stand-in for it, to be started first):\n  %2\n")
        .arg(AppInfo::instance().dataRoot(), server);
}

} // namespace

StartRequest readStartOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("IR remote control and TV companion"));
    // Help and version are declared as ordinary options, so parse() only records them and this
    // function builds the answer itself.
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays this help."));
    const QCommandLineOption versionOption(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Displays the version."));
    // Repeatable: values() below returns every occurrence in command-line order, which is the
    // order the files are loaded.
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral("Configuration file (JSON). May be given more than once: the files are read in order, a later file's keys winning."),
        QStringLiteral("file"));
    const QCommandLineOption snapshotOption(
        QStringLiteral("snapshot"), QStringLiteral("Write a PNG of the window here whenever it changes."), QStringLiteral("png"));
    const QCommandLineOption describeOption(
        QStringLiteral("describe"),
        QStringLiteral("Write what the window shows (texts, names and places of its views) as JSON here whenever it changes."),
        QStringLiteral("json"));
    const QCommandLineOption dataOption(QStringLiteral("data-root"), QStringLiteral("Folder of the app's data."),
                                        QStringLiteral("dir"));
    // A plain flag with no value name, read with isSet rather than value.
    const QCommandLineOption sampleOption(QStringLiteral("sample-data"),
                                          QStringLiteral("Store sample remotes and a shop entry when none are stored."));
    const QCommandLineOption pushOption(QStringLiteral("push"),
                                        QStringLiteral("A push payload (JSON file): launch from it, or hand it to the running app."),
                                        QStringLiteral("file"));
    const QCommandLineOption qrPictureOption(QStringLiteral("qr-picture"),
                                             QStringLiteral("The QR scanner reads this picture instead of a camera."),
                                             QStringLiteral("png"));
    const QCommandLineOption qrTextOption(QStringLiteral("qr-text"),
                                          QStringLiteral("The QR scanner reads this text instead of a camera."), QStringLiteral("text"));
    parser.addOptions({helpOption, versionOption, configOption, snapshotOption, describeOption, dataOption, sampleOption,
                       pushOption, qrPictureOption, qrTextOption});
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("Optional: a URL to open with the app (zappomaticus:...)."),
                                 QStringLiteral("[url]"));

    StartRequest request;
    // An unknown option or a missing option value returns status 1 with the parser's error text,
    // and no option is read.
    if (!parser.parse(arguments)) {
        request.exitStatus = kMistakeStatus;
        request.answer = parser.errorText() + QStringLiteral("\n(--help lists the options.)\n");
        return request;
    }
    // Help is checked before the version, so a command line with both gets the help.
    if (parser.isSet(helpOption)) {
        request.exitStatus = kAnsweredStatus;
        request.answer = parser.helpText() + defaultsText();
        return request;
    }
    if (parser.isSet(versionOption)) {
        request.exitStatus = kAnsweredStatus;
        request.answer = versionText();
        return request;
    }
    StartOptions& options = request.options;
    // An empty list when --config is absent.
    options.configFiles = parser.values(configOption);
    options.snapshotPath = valueIfSet(parser, snapshotOption);
    options.describePath = valueIfSet(parser, describeOption);
    options.dataRoot = valueIfSet(parser, dataOption);
    options.sampleData = parser.isSet(sampleOption);
    options.pushFile = valueIfSet(parser, pushOption);
    options.qrPicture = valueIfSet(parser, qrPictureOption);
    options.qrText = valueIfSet(parser, qrTextOption);
    // Only the first positional argument is kept; value(0) gives an empty string when none was
    // given.
    options.openedUrl = parser.positionalArguments().value(0);
    return request;
}

QStringList loadConfigurations(const QStringList& files)
{
    QStringList problems;
    // Every file is tried even after one fails, so one bad file does not hide the problems of the
    // others; an empty result means each file loaded.
    for (const QString& file : files) {
        QString problem;
        if (!Configuration::instance().load(file, &problem))
            problems << problem;
    }
    return problems;
}
