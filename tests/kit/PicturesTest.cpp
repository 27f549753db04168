// Every picture the code and the resources name must exist: a missing one loads as null and
// the screen shows a blank, tappable area. The names come from the real tables (device types,
// test keys, module pages) and from the sources themselves, so a new row or a new call is
// checked without touching this file.
#include "CorvexPaths.h"
#include "kit/BaseViewController.h"
#include "engine/CXRemoteDeviceTypeModel.h"
#include "engine/RDRemoteDataManager.h"
#include "engine/screens/CXWebModViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/PropertyList.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <utility>

namespace {

using corvex::test::advance;

// Device type numbers are small; the table stops well before this.
constexpr int kLastTypeTried = 64;
constexpr int kKnownDeviceTypes = 14;
constexpr int kWebModuleId = 900;

// The folders whose code names pictures, and the calls and constants that take a picture name.
const QStringList kCodeFolders{QStringLiteral("platform"), QStringLiteral("engine"), QStringLiteral("app"),
                               QStringLiteral("data"),     QStringLiteral("panels"), QStringLiteral("setup"),
                               QStringLiteral("guide"),    QStringLiteral("news")};

const QRegularExpression& pictureCall()
{
    // imageNamed(QStringLiteral("x")), setImageNamed(u"x"), cx_imageNamed(QString::fromLatin1("x")) ...
    static const QRegularExpression re(
        QStringLiteral(R"re((?:\bimageNamed|\bsetImageNamed|\bcx_imageNamed)\s*\(\s*)re"
                       R"re((?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8)?\s*\(?\s*"([^"]+)")re"));
    return re;
}

const QRegularExpression& pictureConstant()
{
    // constexpr auto kHomeImage = "icon_homepage";
    static const QRegularExpression re(QStringLiteral(R"re(constexpr\s+auto\s+k\w*Image\w*\s*=\s*"([^"]+)")re"));
    return re;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Picture names written in the sources: name -> first file that mentions it.
QMap<QString, QString> pictureNamesInTheSources()
{
    QMap<QString, QString> names;
    const QDir root(QStringLiteral(CORVEX_SOURCE_DIR));
    for (const QString& folder : kCodeFolders) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString text = readText(path);
            for (const QRegularExpression* re : {&pictureCall(), &pictureConstant()}) {
                auto matches = re->globalMatch(text);
                while (matches.hasNext()) {
                    const QString name = matches.next().captured(1);
                    if (!names.contains(name))
                        names.insert(name, root.relativeFilePath(path));
                }
            }
        }
    }
    return names;
}

// Local picture names in a JSON resource: the value of any "image" or "icon" key that is a plain
// name, not an address (addresses go through the image cache and are not the app's pictures).
void collectJsonPictures(const QJsonValue& value, const QString& file, QMap<QString, QString>& names)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectJsonPictures(item, file, names);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool pictureKey = it.key() == QLatin1String("image") || it.key() == QLatin1String("icon");
        if (pictureKey && it.value().isString() && !it.value().toString().isEmpty()
            && !it.value().toString().contains(QLatin1String("://")))
            names.insert(it.value().toString(), file);
        else
            collectJsonPictures(it.value(), file, names);
    }
}

class PicturesTest : public FacadeTest {
protected:
    corvex::Scoped<WebViewBackendFactory> webBackends{WebViewTestBackend::factory()};
    void SetUp() override
    {
        FacadeTest::SetUp();

    }
    void TearDown() override
    {
        FacadeTest::TearDown();
    }
};

TEST_F(PicturesTest, EveryDeviceTypeShowsItsOwnIcon)
{
    QList<QImage> icons;
    for (int tid = 0; tid <= kLastTypeTried; ++tid) {
        const QString name = CXRemoteDeviceTypeModel::imageNameWithTid(tid);
        const QImage icon = CXRemoteDeviceTypeModel::imageWithTid(tid);
        if (name.isEmpty()) {
            EXPECT_TRUE(icon.isNull()) << "type " << tid;
            continue;
        }
        ASSERT_FALSE(icon.isNull()) << "type " << tid << ": no picture \"" << name.toStdString() << "\"";
        for (const QImage& other : std::as_const(icons))
            EXPECT_FALSE(icon == other) << "type " << tid << " shows the picture of another type";
        icons << icon;
    }
    EXPECT_EQ(icons.size(), kKnownDeviceTypes);

    // The home's cell reaches the icon through the stored remote.
    const auto camera = saveRemote(14, {});
    ASSERT_TRUE(camera);
    EXPECT_FALSE(camera->deviceTypeImage().isNull());
}

TEST_F(PicturesTest, EveryTestKeyShowsItsPicture)
{
    const QVariantMap table =
        readPropertyListFile(AppInfo::instance().pathForResource(QStringLiteral("RemoteTestDatas"), QStringLiteral("plist")))
            .toMap();
    ASSERT_FALSE(table.isEmpty());
    for (auto it = table.begin(); it != table.end(); ++it) {
        const QString image =
            RDRemoteDataManager::sharedInstance().getTestViewDatasForKey(it.key()).value(QStringLiteral("image")).toString();
        EXPECT_FALSE(image.isEmpty()) << "key " << it.key().toStdString() << " names no picture";
        EXPECT_FALSE(imageNamed(image).isNull()) << "key " << it.key().toStdString() << ": no picture \"" << image.toStdString() << "\"";
    }
}

TEST_F(PicturesTest, EveryTabOfARemoteShowsAPicture)
{
    const auto box = saveRemote(1, {});
    ASSERT_TRUE(box);
    QJsonArray modules;
    int order = 1;
    for (const QString& name : CorvexSDK::builtInModuleNames()) {
        modules.append(module(100 + order, name, 1, order));
        ++order;
    }
    ASSERT_TRUE(CXModelConfigModel::saveWithArray(modules, box->localDevice_id()));

    // Panel, every built-in module page and the settings tab.
    const QList<ViewController*> pages = CorvexSDK::pannelControllersWithDevice(box);
    ASSERT_EQ(pages.size(), CorvexSDK::builtInModuleNames().size() + 2);
    for (ViewController* page : pages)
        EXPECT_FALSE(page->tabBarItem().image.isNull()) << "tab \"" << page->tabBarItem().title.toStdString() << "\"";
    for (ViewController* page : pages)
        ViewController::releaseLater(page);
}

// A web page's tab shows the module's own picture, fetched from its address; its way home is
// one of the app's pictures and must not be a blank area.
TEST_F(PicturesTest, TheWebModulePageShowsItsWayHome)
{
    const auto box = saveRemote(1, {});
    ASSERT_TRUE(box);
    ASSERT_TRUE(CXModelConfigModel::saveWithArray(
        QJsonArray{module(101, QStringLiteral("pg_ctrl"), 1, 1), module(102, QStringLiteral("ch_ctrl"), 1, 2),
                   module(kWebModuleId, QStringLiteral("天气"), 2, 3, QStringLiteral("http://m.example.com/w"))},
        box->localDevice_id()));
    auto* home = new ViewController();
    window()->setRootViewController(new NavigationController(home));
    advance(0);
    CorvexSDK::openDevicePannelIn(home, box);
    advance(1);
    auto* tabs = qobject_cast<TabBarController*>(home->navigationController()->topViewController());
    ASSERT_NE(tabs, nullptr);
    corvex::test::grabPng(window(), QStringLiteral("pictures_remote_tabs"));

    CXWebModViewController* web = nullptr;
    for (ViewController* page : tabs->viewControllers()) {
        auto* stack = qobject_cast<NavigationController*>(page);
        if (auto* found = stack ? qobject_cast<CXWebModViewController*>(stack->viewControllers().first()) : nullptr)
            web = found;
    }
    ASSERT_NE(web, nullptr);
    tabs->setSelectedViewController(web->navigationController());
    advance(1);
    ASSERT_NE(web->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_FALSE(web->navigationItem()->leftBarButtonItem()->image().isNull());
    corvex::test::grabPng(window(), QStringLiteral("pictures_web_module_page"));
}

TEST_F(PicturesTest, TheBaseScreensBackButtonShowsAPicture)
{
    auto* root = new BaseViewController();
    auto* page = new BaseViewController();
    auto* nav = new NavigationController(root);
    window()->setRootViewController(nav);
    nav->pushViewController(page, false);
    page->needTopView();
    ASSERT_NE(page->baseBackButton(), nullptr);
    EXPECT_FALSE(page->baseBackButton()->imageForState(unsigned(ControlState::Normal)).isNull());
}

TEST_F(PicturesTest, EveryPictureNamedInTheSourcesAndResourcesExists)
{
    QMap<QString, QString> names = pictureNamesInTheSources();
    // Names the sources are known to hold: the walk must find them, or its patterns went stale.
    ASSERT_TRUE(names.contains(QString::fromLatin1(CorvexSDK::kPanelTabImage)));
    ASSERT_TRUE(names.contains(QStringLiteral("rDBg@3x.png")));

    const QDir resources(AppInfo::instance().resourcesPath());
    for (const QString& file : resources.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QJsonDocument json = QJsonDocument::fromJson(readText(resources.filePath(file)).toUtf8());
        collectJsonPictures(json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object()), file, names);
    }

    for (auto it = names.begin(); it != names.end(); ++it)
        EXPECT_FALSE(imageNamed(it.key()).isNull()) << "\"" << it.key().toStdString() << "\" named in " << it.value().toStdString();
}

// The smaller copies shipped beside the large full-screen pictures are what the app shows in
// their place: each must still be its source scaled down, in its proportions. A source redrawn
// without running scripts/make-sized-pictures again would otherwise show the old picture on
// every phone the copies cover.
TEST_F(PicturesTest, EveryShippedSmallerCopyIsItsSourceScaledDown)
{
    const QDir images(AppInfo::instance().resourcesPath() + QStringLiteral("/images"));
    const QStringList copies = QDir(images.filePath(QStringLiteral("sized"))).entryList({QStringLiteral("*.png")}, QDir::Files);
    // The guide's and the launch's copies: the walk must find them.
    ASSERT_TRUE(copies.contains(QStringLiteral("welcome-guide1@3x.375x667.png")));
    ASSERT_TRUE(copies.contains(QStringLiteral("Default-667h@2x.375x667.png")));
    QMap<QString, QImage> sources;
    for (const QString& file : copies) {
        SCOPED_TRACE(file.toStdString());
        const QRegularExpressionMatch name =
            QRegularExpression(QStringLiteral("^(.+)\\.(\\d+)x(\\d+)\\.png$")).match(file);
        ASSERT_TRUE(name.hasMatch());
        const QString sourceFile = name.captured(1) + QStringLiteral(".png");
        if (!sources.contains(sourceFile))
            sources.insert(sourceFile, QImage(images.filePath(sourceFile)).convertToFormat(QImage::Format_RGB32));
        const QImage& source = sources[sourceFile];
        ASSERT_FALSE(source.isNull()) << "no source " << sourceFile.toStdString();
        const QImage copy = QImage(images.filePath(QStringLiteral("sized/") + file)).convertToFormat(QImage::Format_RGB32);
        const QSize size(name.captured(2).toInt(), name.captured(3).toInt());
        ASSERT_EQ(copy.size(), size);
        EXPECT_LT(copy.width(), source.width());
        EXPECT_NEAR(copy.height(), double(copy.width()) * source.height() / source.width(), 1.0);
        // Against the source as the app scaled it before: alike to the eye (a mean squared
        // error under 10 of 255 squared is over 38 dB; a redrawn picture is far above it).
        const QImage scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double squares = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                for (const int shift : {0, 8, 16}) {
                    const int d = int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff);
                    squares += d * d;
                }
            }
        }
        EXPECT_LT(squares / (3.0 * size.width() * size.height()), 10.0);
    }
}

} // namespace
