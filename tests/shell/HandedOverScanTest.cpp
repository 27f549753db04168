// A QR code or an import link handed from a later start to the running app, read on its home.
#include "tests/shell/AppDelegateFixture.h"

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

// A later start given a QR code to read (--qr-text, --qr-picture) or an import link hands it to
// the running app, which reads it as the first start would: the scanner opens on the home and
// imports the remotes; an import link is imported. Two instances of the app's data folder, as two
// starts have them: the running one listens as the app does, the later one claims the folder.
struct ScanHandOverCase {
    const char* name;
    enum class Give { Text, Picture, Link } give;
};

class ScanHandOverTest : public AppDelegateTest, public ::testing::WithParamInterface<ScanHandOverCase> {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        CodeLibraryOperations::install(server);
        installKit();
        installAccount();
        installPanels();
        installSetup();
        installShell();
        markLaunchedBefore();
        answerInitAtOnce();
        launch();
        advance(3.0);
        ASSERT_TRUE(waitUntil([&] { return homeShown(); }));
        advance(1.0);
        running = std::make_unique<SingleInstance>(dataRoot());
        ASSERT_EQ(running->claim("{}", std::chrono::milliseconds(0)), SingleInstance::Claim::Running) << running->problem().toStdString();
        ASSERT_TRUE(running->listen([this](const QByteArray& received) { HandOver::deliver(received, *delegate); }));
    }

    // A later start claims the folder (on a thread of its own: this one runs the running app).
    SingleInstance::Claim handOver(const HandOver::Content& content)
    {
        SingleInstance later(dataRoot());
        std::atomic<bool> done{false};
        SingleInstance::Claim claim = SingleInstance::Claim::Failed;
        std::thread thread([&] {
            claim = later.claim(HandOver::message(content), std::chrono::seconds(10));
            done = true;
        });
        waitUntil([&] { return done.load(); }, 60000);
        thread.join();
        return claim;
    }

    [[nodiscard]] static QStringList storedNames()
    {
        QStringList names;
        for (const auto& remote : CXDBManager::context().fetch<RemoteDevice>())
            names << remote->show_name();
        return names;
    }

    corvex::Scoped<CaptureDevice> camera;
    std::unique_ptr<SingleInstance> running; // the running app's hold on its data folder
};

TEST_P(ScanHandOverTest, TheRunningAppImportsWhatTheLaterStartWasGiven)
{
    const QString link = QStringLiteral("http://tv.example.com/irs/1001/客厅电视");
    HandOver::Content content;
    switch (GetParam().give) {
    case ScanHandOverCase::Give::Text:
        content.qrText = QStringLiteral("/irs/1001/客厅电视");
        break;
    case ScanHandOverCase::Give::Picture: {
        const QString path = QDir(dataRoot()).filePath(QStringLiteral("scan.png"));
        ASSERT_TRUE(QRCode::image(link, 300).save(path));
        content.qrPicture = path;
        break;
    }
    case ScanHandOverCase::Give::Link:
        content.url = link;
        break;
    }
    // Something else is on screen: the drawer's menu is open.
    auto* drawer = qobject_cast<SideDrawerController*>(delegate->window()->rootViewController());
    ASSERT_TRUE(drawer);
    drawer->openLeft(false);
    advance(0.5);
    ASSERT_FALSE(storedNames().contains(QStringLiteral("客厅电视")));

    EXPECT_EQ(handOver(content), SingleInstance::Claim::HandedOver);
    // The clock moves the scanner in until it has read the code and the import is asked for (the
    // overlay says so), then stands while the answer travels: moved on while it is under way, it
    // could reach the request's own time limit first.
    const auto importAsked = [] { return ProgressOverlay::shared().status() == QStringLiteral("正在创建遥控器"); };
    ASSERT_TRUE(waitUntil([&] {
        if (!importAsked())
            advance(0.2);
        return importAsked() || storedNames().contains(QStringLiteral("客厅电视"));
    })) << "the running app did not ask for what it was handed";
    ASSERT_TRUE(waitUntil([&] { return storedNames().contains(QStringLiteral("客厅电视")); }))
        << "the running app did not import what it was handed";
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::shared().status() == QStringLiteral("遥控器创建成功！"); }));
    advance(1.0);
    EXPECT_FALSE(drawer->isSideOpen());
    EXPECT_TRUE(qobject_cast<RCHomeViewController*>(delegate->currentCenterViewController()->topViewController()))
        << "the home is not in front after the import";
    corvex::test::grabPng(delegate->window(), QStringLiteral("HandedOverScan_%1").arg(QString::fromLatin1(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Given, ScanHandOverTest,
                         ::testing::Values(ScanHandOverCase{"Text", ScanHandOverCase::Give::Text},
                                           ScanHandOverCase{"Picture", ScanHandOverCase::Give::Picture},
                                           ScanHandOverCase{"Link", ScanHandOverCase::Give::Link}),
                         [](const auto& info) { return std::string(info.param.name); });
