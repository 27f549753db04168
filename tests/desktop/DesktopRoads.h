#pragma once

// The fixture of the desktop roads: a virtual X display and the stand-in server for a run, and
// for each road the real app started on a data folder of its own, plus what the roads share to
// read the app from outside (its store, its sent sounds, pictures of the window).
#include "tests/desktop/DesktopApp.h"
#include "tests/desktop/DesktopPaths.h"
#include "tests/desktop/StandInProcess.h"
#include "tests/desktop/VirtualDisplay.h"

#include <QDir>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>
#include <vector>

namespace roads {

// What the app shows, in its own words.
inline const QString kUpdateTitle = QStringLiteral("版本有更新");
inline const QString kUpdateCancel = QStringLiteral("取消");
inline const QString kChooserTitle = QStringLiteral("请选择遥控配件");
inline const QString kFirstAccessory = QStringLiteral("岚拓控键");
inline const QString kSettings = QStringLiteral("设置");

inline const QString kFakeClockLibrary = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");

// The environment of a program whose date and time start at `start` (UTC) and run on from there.
// Timers keep the real monotonic clock, and so do timed waits on it: by default this libfaketime
// also moves the deadline of a wait on the monotonic clock by the fake date's distance, so that
// every timed wait of Qt's (a thread pool's, a wait condition's) ends at once and the app no
// longer behaves as it does for a user; its forced "monotonic fix" is what does that.
inline QProcessEnvironment fakeClockFrom(const QDateTime& start)
{
    QProcessEnvironment clock;
    clock.insert(QStringLiteral("LD_PRELOAD"), kFakeClockLibrary);
    clock.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    clock.insert(QStringLiteral("FAKETIME"), QLatin1Char('@') + start.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    clock.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    clock.insert(QStringLiteral("FAKETIME_FORCE_MONOTONIC_FIX"), QStringLiteral("0"));
    return clock;
}
inline const QString kHelp = QStringLiteral("使用帮助");
inline const QString kHomeRow = QStringLiteral("首页");
inline const QString kTv = QStringLiteral("客厅电视");
inline const QString kPower = QStringLiteral("电源开关");
inline const QString kPushTitle = QStringLiteral("最新消息");
inline const QString kPushGo = QStringLiteral("去看看");
inline const QString kGuideScroll = QStringLiteral("scrollView");
inline const QString kGuideDots = QStringLiteral("pageIndicator");
inline const QString kLeftBarButton = QStringLiteral("leftBarButton");
inline const QString kRightBarButton = QStringLiteral("rightBarButton");

// The remotes of the first run with the sample data (name/brand): the three defaults, named, and
// the five samples.
inline const QStringList kSampleRemotes{QStringLiteral("书房投影仪/光影"), QStringLiteral("卧室电视/创维"),
                                 QStringLiteral("卧室空调/天明"),   QStringLiteral("卧室风扇/美风"),
                                 QStringLiteral("客厅吊灯/明亮"),   QStringLiteral("客厅机顶盒/东岳"),
                                 QStringLiteral("客厅电视/华视"),   QStringLiteral("客厅音响/声悦")};
// The two remotes the sample QR picture imports from the stand-in's library: a TV and an air
// conditioner of the same code sets as two of the sample remotes, so their names come twice.
inline const QStringList kImportedRemotes{QStringLiteral("卧室空调/天明"), QStringLiteral("客厅电视/华视")};

// The home is up: its bar's settings button is on view.
inline bool isHomeButton(const ShownView& view)
{
    return view.name == kLeftBarButton && view.text == kSettings;
}

inline bool isGuide(const ShownView& view)
{
    return view.name == kGuideDots;
}

inline constexpr int kWindowWidth = 375;
inline constexpr int kWindowHeight = 667;
inline constexpr int kExitMs = 15000;
// A view of the row whose label reads `rowText`: the view named `name` level with it.
inline std::optional<ShownView> inRow(const DesktopApp& app, const QString& rowText, const QString& name, int rowHeight)
{
    const QList<ShownView> shown = app.views();
    std::optional<ShownView> label;
    for (const ShownView& view : shown) {
        if (view.text == rowText && view.className == QLatin1String("Label"))
            label = view;
    }
    if (!label)
        return std::nullopt;
    for (const ShownView& view : shown) {
        const int middle = view.place.center().y();
        if (view.name == name && middle >= label->place.top() - rowHeight / 4 && middle < label->place.top() + rowHeight)
            return view;
    }
    return std::nullopt;
}
// The number picker's columns, and the digit labels of one of them (0: the hundreds), from the
// top down.
inline constexpr int kPickerColumns = 3;
inline QList<ShownView> pickerColumn(const DesktopApp& app, int column)
{
    QList<ShownView> digits;
    for (const ShownView& view : app.views()) {
        if (view.className == QLatin1String("Label") && view.text.size() == 1 && view.text.at(0).isDigit() && view.place.top() > kWindowHeight / 2)
            digits << view;
    }
    QList<int> lefts;
    for (const ShownView& view : digits) {
        if (!lefts.contains(view.place.left()))
            lefts << view.place.left();
    }
    std::sort(lefts.begin(), lefts.end());
    QList<ShownView> chosen;
    for (const ShownView& view : digits) {
        if (lefts.size() == kPickerColumns && view.place.left() == lefts.at(column))
            chosen << view;
    }
    std::sort(chosen.begin(), chosen.end(), [](const ShownView& a, const ShownView& b) { return a.place.top() < b.place.top(); });
    return chosen;
}
// An 8-bit WAV sample at rest.
inline constexpr char kSilentSample = char(0x80);
// The loading sign goes once the page is on view, unless the app is still busy loading it.
inline constexpr int kSignGoneMs = 5000;

inline bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// The WAV images the app wrote for sent codes (no sound device: files, kept by the configuration).
inline QStringList sentSounds(const QString& dataRoot)
{
    QDir folder(QDir(dataRoot).filePath(QStringLiteral("tmp/ir-audio")));
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("ir-*.wav")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

// A sent code's WAV image: one with sound in it. (After a pause the accessory is first woken by
// a short silent image.)
inline bool isCodeSound(const QString& path)
{
    constexpr int kHeaderSize = 44;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray samples = file.readAll().mid(kHeaderSize);
    return std::any_of(samples.cbegin(), samples.cend(), [](char sample) { return sample != kSilentSample; });
}

// The code images sent since `before` (a list of sentSounds), in the order they were sent.
inline QStringList codesSince(const QString& dataRoot, const QStringList& before)
{
    QStringList codes;
    for (const QString& path : sentSounds(dataRoot)) {
        if (!before.contains(path) && isCodeSound(path))
            codes << path;
    }
    return codes;
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A view whose text holds `part` (a cell's several lines).
inline std::function<bool(const ShownView&)> hasTextPart(const QString& part)
{
    return [part](const ShownView& view) { return view.text.contains(part); };
}

inline std::function<bool(const ShownView&)> hasNameAndText(const QString& name, const QString& text)
{
    return [name, text](const ShownView& view) { return view.name == name && view.text == text; };
}

// A WAV image as the IR accessory takes it: RIFF/WAVE, PCM, 44.1 kHz, 8 bits, two channels, and
// some sound in it.
inline ::testing::AssertionResult isAccessorySound(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "cannot read " << path.toStdString();
    const QByteArray data = file.readAll();
    if (data.size() <= 44 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return ::testing::AssertionFailure() << path.toStdString() << " is no WAV image";
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    if (u16(22) != 2 || u32(24) != 44100 || u16(34) != 8)
        return ::testing::AssertionFailure() << path.toStdString() << ": " << u16(22) << " channels, " << u32(24) << " Hz, "
                                             << u16(34) << " bits";
    return ::testing::AssertionSuccess();
}

// The remotes in the app's store as "name/brand", sorted (read while the app runs or after it
// ended; the store is opened read only).
inline QStringList storedRemotes(const QString& dataRoot)
{
    QStringList names;
    const QString connection = QStringLiteral("desktop-roads-%1").arg(quintptr(&names));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(dataRoot).filePath(QStringLiteral("Documents/CorVexTV 3.sqlite")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT show_name, brandName FROM RemoteDevice"), db);
            while (query.next())
                names << query.value(0).toString() + QLatin1Char('/') + query.value(1).toString();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    names.sort();
    return names;
}

class DesktopRoads : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_suiteRoot = std::make_unique<QTemporaryDir>();
        // Each road may run in a process of its own, side by side with the others: each run
        // keeps its pictures and logs in a folder of its own. Copies of one road run side by
        // side (hunting a fault that shows under load) are each given another folder with
        // CORVEX_DESKTOP_OUTPUT.
        s_outputDir = QDir(qEnvironmentVariable("CORVEX_DESKTOP_OUTPUT", QString::fromUtf8(kOutputDir))).filePath(runName());
        QDir(s_outputDir).removeRecursively();
        QDir().mkpath(s_outputDir);
        s_display = std::make_unique<VirtualDisplay>();
        if (!s_display->start()) {
            s_problem = s_display->problem();
            return;
        }
        s_server = std::make_unique<StandInProcess>(outputPath(QStringLiteral("server.log")));
        if (!s_server->start()) {
            s_problem = QStringLiteral("the stand-in server did not start");
            return;
        }
        if (writeConfig(s_server->baseUrl(), configPath()).isEmpty())
            s_problem = QStringLiteral("cannot write the configuration");
    }

    // Writes the app's configuration for a stand-in at `base` to `path`; the path, or nothing.
    static QString writeConfig(const QString& base, const QString& path)
    {
        // Without a sound device the app writes each sent code as a WAV file; kept, so the roads
        // can read them after the play.
        const QJsonObject config{{QStringLiteral("serverBaseUrl"), base},
                                 {QStringLiteral("webSiteBaseUrl"), base},
                                 {QStringLiteral("storeLookupBaseUrl"), base + QLatin1Char('/')},
                                 {QStringLiteral("irAudioFiles"), QStringLiteral("kept")}};
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) <= 0)
            return QString();
        return path;
    }
    static void TearDownTestSuite()
    {
        s_server.reset();
        s_display.reset();
        s_suiteRoot.reset();
        s_preparedRoot.clear();
        s_preparationFailed = false;
    }

    void SetUp() override { ASSERT_TRUE(s_problem.isEmpty()) << s_problem.toStdString(); }
    void TearDown() override
    {
        // What the screen showed when a road failed, for the person reading the failure; then
        // nothing the road started is left running.
        if (HasFailure() && s_display) {
            const QString name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
            (void)s_display->screenshot(outputPath(QStringLiteral("failed-%1.png").arg(name)));
            for (const auto& app : m_apps)
                std::cerr << "The app " << app->state().toStdString() << "; the screen is in failed-" << name.toStdString() << ".png\n";
        }
        m_apps.clear();
    }

    static QString outputPath(const QString& name) { return QDir(s_outputDir).filePath(name); }
    // The road a run was asked for ("--gtest_filter=DesktopRoads.Name": "Name"), or "all".
    static QString runName()
    {
        const QString filter = QString::fromStdString(::testing::GTEST_FLAG(filter));
        const QString road = filter.section(QLatin1Char('.'), 1);
        if (!road.isEmpty() && !road.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))))
            return road;
        return QStringLiteral("all");
    }
    static QString configPath() { return s_suiteRoot->filePath(QStringLiteral("config.json")); }

    // A data folder no app has used yet.
    QString freshDataRoot(const QString& name) const { return m_root.filePath(name); }

    // A copy of a data folder after a whole first run (guide seen, home reached, ended by
    // SIGTERM), made by the first road that needs it.
    QString laterStartDataRoot(const QString& name)
    {
        // One attempt per run: a first start that failed fails the roads after it at once.
        if (s_preparationFailed) {
            ADD_FAILURE() << "no data folder of a whole first run (its road failed earlier)";
            return QString();
        }
        if (s_preparedRoot.isEmpty()) {
            s_preparationFailed = true;
            const QString root = s_suiteRoot->filePath(QStringLiteral("prepared"));
            DesktopApp& app = startApp(root, QStringLiteral("prepare"));
            walkTheFirstStartToTheHome(app);
            if (HasFatalFailure())
                return QString();
            app.sendSignal(SIGTERM);
            EXPECT_EQ(app.waitForExit(kExitMs), 0) << app.output().toStdString();
            if (HasFailure())
                return QString();
            s_preparedRoot = root;
            s_preparationFailed = false;
        }
        const QString root = m_root.filePath(name);
        EXPECT_TRUE(copyFolder(s_preparedRoot, root));
        return root;
    }

    // Starts the app; it lives until the road ends.
    DesktopApp& startApp(const QString& dataRoot, const QString& run, const QStringList& extra = {},
                         const QProcessEnvironment& environment = {}, const StandInProcess* server = nullptr,
                         const QString& config = QString())
    {
        m_apps.push_back(std::make_unique<DesktopApp>(*s_display, config.isEmpty() ? configPath() : config, dataRoot,
                                                      outputPath(run + QStringLiteral(".log"))));
        m_server = server ? server : s_server.get();
        m_lookupsBefore = lookups();
        m_apps.back()->addProgressSign(fileSign(m_server->logPath()));
        EXPECT_TRUE(m_apps.back()->start(extra, environment)) << "the app did not start";
        return *m_apps.back();
    }

    // The app store's lookups the stand-in of the last app started has answered.
    [[nodiscard]] qsizetype lookups() const
    {
        const QStringList lines = (m_server ? m_server : s_server.get())->requestLines();
        return std::count_if(lines.cbegin(), lines.cend(), [](const QString& line) { return line.startsWith(QLatin1String("GET /lookup")); });
    }

    // A picture of the window now, kept under the build's test output for a person to look at;
    // fails when it is one flat colour (nothing drawn).
    // Waits until at least `count` codes were sent since `before`; the new ones, in order.
    static QStringList waitForCodes(const DesktopApp& app, const QString& dataRoot, const QStringList& before, int count)
    {
        ProgressWait wait = app.progressWait();
        QStringList codes = codesSince(dataRoot, before);
        while (codes.size() < count && wait.goesOn()) {
            QThread::msleep(50);
            codes = codesSince(dataRoot, before);
        }
        return codes;
    }

    // Waits until the codes sent since `before` have stopped coming (a key's digits come one by
    // one); the new ones, in order.
    static QStringList waitForCodesToSettle(const DesktopApp& app, const QString& dataRoot, const QStringList& before, int atLeast)
    {
        constexpr int kQuietMs = 2500;
        QStringList codes = waitForCodes(app, dataRoot, before, atLeast);
        QDeadlineTimer quiet(kQuietMs);
        while (!quiet.hasExpired()) {
            QThread::msleep(100);
            const QStringList now = codesSince(dataRoot, before);
            if (now != codes) {
                codes = now;
                quiet = QDeadlineTimer(kQuietMs);
            }
        }
        return codes;
    }

    // Taps the view `target` finds until what it leads to shows: a tap that lands while a loading
    // overlay still takes the touches is repeated, as a user would. What it led to, or nothing.
    static std::optional<ShownView> tapUntil(const DesktopApp& app, const std::function<bool(const ShownView&)>& target,
                                             const std::function<bool(const ShownView&)>& leadsTo)
    {
        constexpr int kTries = 4;
        constexpr int kAnswerMs = 4000;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            const auto view = app.waitFor(target);
            if (!view || !app.tap(*view))
                return std::nullopt;
            if (const auto reached = app.waitFor(leadsTo, kAnswerMs))
                return reached;
        }
        return std::nullopt;
    }

    // Ends the app as the desktop's session does (SIGTERM) and starts it again on the same data.
    DesktopApp& restart(DesktopApp& app, const QString& dataRoot, const QString& run, const QStringList& extra = {},
                        const QProcessEnvironment& environment = {})
    {
        app.sendSignal(SIGTERM);
        EXPECT_EQ(app.waitForExit(kExitMs), 0) << "SIGTERM\n" << app.output().toStdString();
        return startApp(dataRoot, run, extra, environment);
    }

    static void lookAt(const QString& name)
    {
        const QImage screen = s_display->screenshot();
        ASSERT_FALSE(screen.isNull()) << "no screenshot";
        // Where the app's window lies: at the screen's corner, or where a window manager put it.
        const auto place = s_display->windowPlace(QStringLiteral("corvex"));
        const QImage window = screen.copy(QRect(place ? place->topLeft() : QPoint(0, 0), QSize(kWindowWidth, kWindowHeight)));
        window.save(outputPath(name + QStringLiteral(".png")));
        const QRgb first = window.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < window.height() && !varied; y += 7) {
            for (int x = 0; x < window.width() && !varied; x += 7)
                varied = window.pixel(x, y) != first;
        }
        EXPECT_TRUE(varied) << name.toStdString() << ": the window is one flat colour";
    }

    // Reads the window from the X server, as often as it can, until it shows a web page's text
    // (a white page below the bar with dark text at its top, where a page's heading is and the
    // loading indicator is not) for a few reads in a row. Fails at the first read that
    // shows no picture of the app: one flat colour, or black over a third of the window (no
    // screen of the app is black). Each changed picture is kept as <name>-NN.png (the first 40).
    // The app's loading sign shows in the middle of the window before the web engine is even
    // loaded (the first such read is kept as <name>-sign.png); once the page is on view it goes.
    static void watchTheWindowUntilAPageShows(const QString& name, const DesktopApp& app)
    {
        bool sawSign = false;
        const QString engineLibrary = QStringLiteral("libQt6WebEngineCore");
        const QRect area(0, 0, kWindowWidth, kWindowHeight);
        QImage last;
        int kept = 0;
        // The first web page starts the web engine: on a loaded machine that takes long, but its
        // process starts, the page is asked for and the window changes all along.
        int changes = 0;
        ProgressWait wait = app.progressWait(DesktopApp::kWaitMs, {[&changes] { return QByteArray::number(changes); }});
        int pageReads = 0;
        const QElapsedTimer since = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        while (pageReads < 3) {
            ASSERT_TRUE(wait.goesOn()) << name.toStdString() << ": no page text on view: " << wait.why().toStdString();
            // Read before the grab, which is the slow part of a round on a loaded machine: the
            // sign is due a fifth of a second before the engine loads, and a round that began
            // in that time sees it, whenever its grab comes back.
            const bool engineLoadedBeforeTheGrab = app.maps(engineLibrary);
            const QImage picture = s_display->grab(area);
            ASSERT_FALSE(picture.isNull()) << "the screen cannot be read";
            const WindowLook look = lookOf(picture);
            if (picture != last) {
                ++changes;
                if (kept < 40)
                    picture.save(outputPath(QStringLiteral("%1-%2.png").arg(name).arg(kept++, 2, 10, QLatin1Char('0'))));
                last = picture;
            }
            if (look.flat || look.blackShare > 1.0 / 3) {
                picture.save(outputPath(name + QStringLiteral("-blank.png")));
                FAIL() << name.toStdString() << ": the window showed " << (look.flat ? "one flat colour" : "black") << " "
                       << since.elapsed() << " ms after the tap (" << int(look.blackShare * 100) << "% black; "
                       << (name + QStringLiteral("-blank.png")).toStdString() << ")";
            }
            if (look.showsSign && !sawSign && !engineLoadedBeforeTheGrab) {
                picture.save(outputPath(name + QStringLiteral("-sign.png")));
                sawSign = true;
            }
            pageReads = look.showsPageText ? pageReads + 1 : 0;
            QThread::msleep(10);
        }
        EXPECT_TRUE(sawSign) << name.toStdString() << ": no loading sign on view before the web engine was loaded";
        // The page's text may draw a moment before its load has ended.
        ProgressWait signGone = app.progressWait(kSignGoneMs);
        while (lookOf(s_display->grab(area)).showsSign) {
            if (!signGone.goesOn()) {
                s_display->grab(area).save(outputPath(name + QStringLiteral("-sign-stayed.png")));
                FAIL() << name.toStdString() << ": the loading sign stayed over the page: " << signGone.why().toStdString();
            }
            QThread::msleep(10);
        }
    }

    struct WindowLook {
        bool flat = false;
        double blackShare = 0;
        bool showsPageText = false;
        // The app's loading sign: a dark grey panel in the middle of the window.
        bool showsSign = false;
    };

    // What a picture of the window shows, read on a grid of every third pixel.
    static WindowLook lookOf(const QImage& picture)
    {
        constexpr int kStep = 3;
        constexpr int kBarBottom = 70;
        constexpr int kHeadingBottom = 220;
        const QRgb first = picture.pixel(0, 0);
        bool varied = false;
        int samples = 0;
        int black = 0;
        int pageSamples = 0;
        int white = 0;
        int headingSamples = 0;
        int dark = 0;
        for (int y = 0; y < picture.height(); y += kStep) {
            for (int x = 0; x < picture.width(); x += kStep) {
                const QRgb pixel = picture.pixel(x, y);
                varied = varied || pixel != first;
                ++samples;
                const int brightest = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
                if (brightest < 16)
                    ++black;
                if (y < kBarBottom)
                    continue;
                ++pageSamples;
                if (qGray(pixel) > 240)
                    ++white;
                if (y >= kHeadingBottom)
                    continue;
                ++headingSamples;
                if (brightest < 100)
                    ++dark;
            }
        }
        // The middle of the sign's panel (about 100 px square around the window's centre).
        constexpr int kSignHalf = 36;
        int signSamples = 0;
        int signGrey = 0;
        for (int y = kWindowHeight / 2 - kSignHalf; y < kWindowHeight / 2 + kSignHalf && y < picture.height(); y += kStep) {
            for (int x = kWindowWidth / 2 - kSignHalf; x < kWindowWidth / 2 + kSignHalf && x < picture.width(); x += kStep) {
                const QRgb pixel = picture.pixel(x, y);
                const int brightest = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
                ++signSamples;
                if (brightest >= 20 && brightest <= 90)
                    ++signGrey;
            }
        }
        WindowLook look;
        look.showsSign = signGrey > signSamples * 6 / 10;
        look.flat = !varied;
        look.blackShare = double(black) / samples;
        look.showsPageText = white > pageSamples * 6 / 10 && dark > headingSamples / 100;
        return look;
    }

    // Swipes the welcome guide from right to left until it has gone.
    static void swipeThroughTheGuide(const DesktopApp& app)
    {
        for (int page = 0; page < 4 && app.shows(isGuide); ++page) {
            ASSERT_TRUE(app.swipe(QPoint(kWindowWidth - 40, kWindowHeight / 2), QPoint(30, kWindowHeight / 2)));
            app.waitUntilGone(isGuide, 4000);
        }
        ASSERT_TRUE(app.waitUntilGone(isGuide, 8000)) << "the guide cannot be swiped to its end";
    }

    // The home as a start leaves it: the store's update offer cancelled and the accessory picked
    // (a start always asks once, the jack counting as used), whichever comes first. The chooser
    // comes when the audio output first reports the jack, which on a loaded machine can be
    // seconds after the store answered: the home is settled only once it has been answered.
    void settleTheHome(const DesktopApp& app) const
    {
        ASSERT_TRUE(app.waitFor(isHomeButton)) << "no home\n" << app.output().toStdString();
        ProgressWait wait = app.progressWait();
        int quietPolls = 0;
        bool chooserAnswered = false;
        while ((!chooserAnswered || quietPolls < 10) && wait.goesOn()) {
            const QList<ShownView> shown = app.views();
            const auto cancel = std::find_if(shown.crbegin(), shown.crend(), [](const ShownView& view) {
                return view.className == QLatin1String("Button") && view.text == kUpdateCancel;
            });
            const auto kind = std::find_if(shown.crbegin(), shown.crend(), hasText(kFirstAccessory));
            const bool asking = std::any_of(shown.cbegin(), shown.cend(), hasText(kChooserTitle))
                || std::any_of(shown.cbegin(), shown.cend(), hasText(kUpdateTitle));
            // The offer lies over the chooser: it is answered first.
            if (cancel != shown.crend()) {
                ASSERT_TRUE(app.tap(*cancel));
                ASSERT_TRUE(app.waitUntilGone(hasText(kUpdateTitle))) << "the update offer does not go";
                quietPolls = 0;
            } else if (kind != shown.crend()) {
                ASSERT_TRUE(app.tap(*kind));
                ASSERT_TRUE(app.waitUntilGone(hasText(kChooserTitle))) << "a tap on the accessory leaves the chooser up";
                chooserAnswered = true;
                quietPolls = 0;
            } else if (asking) {
                quietPolls = 0; // a title without its buttons yet: still coming in
            } else if (lookups() > m_lookupsBefore) {
                ++quietPolls; // the store answered: its offer, if any, is about to show
            }
            QThread::msleep(100);
        }
        ASSERT_TRUE(chooserAnswered) << "the accessory chooser never came: " << wait.why().toStdString()
                                     << "\n" << app.output().toStdString();
        ASSERT_FALSE(app.showsText(kChooserTitle));
        ASSERT_FALSE(app.showsText(kUpdateTitle));
    }

    // A new user's first start: the welcome guide alone on screen (neither the update offer nor
    // the accessory chooser over it), swiped to its end; then the home, settled.
    void walkTheFirstStartToTheHome(const DesktopApp& app) const
    {
        ASSERT_TRUE(app.waitFor(isGuide)) << "no welcome guide\n" << app.output().toStdString();
        // The init and the store's answer arrive while the guide shows.
        ProgressWait wait = app.progressWait();
        while (lookups() <= m_lookupsBefore && wait.goesOn())
            QThread::msleep(50);
        ASSERT_GT(lookups(), m_lookupsBefore) << "no store lookup";
        QThread::msleep(500);
        EXPECT_FALSE(app.showsText(kUpdateTitle)) << "the update offer covers the guide";
        EXPECT_FALSE(app.showsText(kChooserTitle)) << "the accessory chooser covers the guide";
        lookAt(QStringLiteral("first-start-guide"));
        ASSERT_NO_FATAL_FAILURE(swipeThroughTheGuide(app));
        ASSERT_TRUE(app.waitForText(kUpdateTitle)) << "no update offer after the guide";
        lookAt(QStringLiteral("first-start-home-offer-and-chooser"));
        ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
    }

    // Opens the living-room TV from the home and presses its power key: a WAV of it appears.
    enum class LeaveThePanel { ByItsHomeItem, ByEscape };

    static void sendPowerOfTheTv(const DesktopApp& app, const QString& dataRoot,
                                 LeaveThePanel leave = LeaveThePanel::ByItsHomeItem)
    {
        const auto tv = app.waitForText(kTv);
        ASSERT_TRUE(tv) << "the home does not show " << kTv.toStdString();
        ASSERT_TRUE(app.tap(*tv));
        const auto power = app.waitFor(hasText(kPower));
        ASSERT_TRUE(power) << "no power key on the TV's panel (a tap on its cell does nothing)";
        const QStringList before = sentSounds(dataRoot);
        ASSERT_TRUE(app.tap(*power));
        QStringList sounds = before;
        for (int tries = 0; tries < 100 && sounds == before; ++tries) {
            QThread::msleep(50);
            sounds = sentSounds(dataRoot);
        }
        ASSERT_NE(sounds, before) << "the power key sent nothing\n" << app.output().toStdString();
        ASSERT_FALSE(before.contains(sounds.last())) << "a sent code was written over an earlier one";
        EXPECT_TRUE(isAccessorySound(sounds.last()));
        lookAt(QStringLiteral("tv-panel"));
        // The panel's bar leads home, and so does Escape on the keyboard.
        const auto home = app.waitForName(kLeftBarButton);
        ASSERT_TRUE(home);
        if (leave == LeaveThePanel::ByEscape)
            ASSERT_TRUE(app.pressKey(QStringLiteral("Escape")));
        else
            ASSERT_TRUE(app.tap(*home));
        ASSERT_TRUE(app.waitFor(isHomeButton)) << "the panel does not lead home";
    }

    // A row of the side drawer once a user sees it: the drawer's rows lie under the centre screen
    // and are described even while it covers them, and the shield the open drawer lays over the
    // centre's strip draws nothing, so a picture that shows the drawer open may come with a
    // description that still lacks it. What a user sees is the centre (one of its views matched
    // by `centre`) slid aside and come to rest clear of the row; only then is the row tapped.
    static std::optional<ShownView> uncoveredDrawerRow(const DesktopApp& app, const QString& rowText,
                                                       const std::function<bool(const ShownView&)>& centre)
    {
        const auto row = app.waitForText(rowText);
        if (!row)
            return std::nullopt;
        const int rowEnd = row->place.right();
        if (!app.waitFor([&](const ShownView& view) { return centre(view) && view.place.left() > rowEnd; }))
            return std::nullopt;
        return app.waitForText(rowText);
    }

    QTemporaryDir m_root;
    qsizetype m_lookupsBefore = 0;
    const StandInProcess* m_server = nullptr;
    std::vector<std::unique_ptr<DesktopApp>> m_apps;

    static inline std::unique_ptr<QTemporaryDir> s_suiteRoot;
    static inline std::unique_ptr<VirtualDisplay> s_display;
    static inline std::unique_ptr<StandInProcess> s_server;
    static inline QString s_problem;
    static inline QString s_outputDir;
    static inline QString s_preparedRoot;
    static inline bool s_preparationFailed = false;
};

} // namespace roads
