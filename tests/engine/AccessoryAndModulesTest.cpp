#include "engine/CXModelConfigModel.h"
#include "engine/CXRemoteDeviceTypeModel.h"
#include "engine/ConnectScheme.h"
#include "platform/core/AppInfo.h"
#include "server/StandInServer.h"
#include "tests/engine/EngineStoreFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <limits>

namespace {

// One element of an accessory list, shaped like the server's answer. The id also fills pic_url and
// shop_url, so id 5 gives an item address ending in /item/5, which is read back as itemURL.
QJsonObject accessory(int id, int drive, const QString& name)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("pic_url"), QStringLiteral("http://img.example/%1.png").arg(id)},
            {QStringLiteral("drive"), drive},
            {QStringLiteral("study"), 0},
            {QStringLiteral("shop_url"), QStringLiteral("http://shop.example/item/%1").arg(id)},
            {QStringLiteral("desc"), name + QStringLiteral(" desc")},
            {QStringLiteral("help"), QJsonObject{{QStringLiteral("desc"), QStringLiteral("help")},
                                                 {QStringLiteral("desc_img"), QStringLiteral("http://img.example/h.jpg")}}}};
}

// Wraps elements with the list's shop address and version. Every row saved from it carries both,
// as the loop checks for version 3.
QJsonObject accessoryList(const QJsonArray& elements, int version)
{
    return {{QStringLiteral("result"), elements},
            {QStringLiteral("shop_url"), QStringLiteral("http://shop.example/")},
            {QStringLiteral("version"), version}};
}

// The rows' names in the order fetched, so one comparison checks both which rows are listed and
// their order.
QStringList names(const QList<std::shared_ptr<ConnectScheme>>& rows)
{
    QStringList list;
    for (const auto& row : rows)
        list << row->name();
    return list;
}

} // namespace

using AccessoryTest = EngineStoreTest;

TEST_F(AccessoryTest, ListsAreMergedByIdInTheirOrder)
{
    ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(
        accessoryList({accessory(5, 1, "A"), accessory(7, 2, "B"), accessory(9, 1, "C")}, 3)));
    // Fetched rows take their order from their position in the list: A is 0, B is 1, C is 2.
    auto rows = ConnectScheme::fetchSchemeList();
    ASSERT_EQ(names(rows), (QStringList{"A", "B", "C"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.at(i)->order(), i);
        EXPECT_EQ(rows.at(i)->version(), 3);
        EXPECT_EQ(rows.at(i)->shopURL(), QStringLiteral("http://shop.example/"));
    }
    EXPECT_EQ(rows.first()->helpDescImg(), QStringLiteral("http://img.example/h.jpg"));
    EXPECT_EQ(rows.first()->itemURL(), QStringLiteral("http://shop.example/item/5"));

    // Stored again, reordered and without 9: three rows still, 9 kept where it was.
    ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(accessoryList({accessory(7, 2, "B2"), accessory(5, 1, "A2")}, 4)));
    // The second save updates 5 and 7 in place and leaves 9 untouched. The count is read from the
    // other stack, so it reflects what was actually stored and not a cached answer.
    EXPECT_EQ(otherStack().context->fetch<ConnectScheme>().size(), 3);
    rows = ConnectScheme::fetchSchemeList();
    // B2 and A2 now hold orders 0 and 1 from the new list, and C keeps order 2, so it stays last.
    EXPECT_EQ(names(rows), (QStringList{"B2", "A2", "C"}));
    // Row 9 keeps version 3 because the version 4 list did not name it.
    EXPECT_EQ(ConnectScheme::modelWithSchemeID(9)->version(), 3);
}

TEST_F(AccessoryTest, OnlyDrivesOneAndTwoAreListed)
{
    ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(
        accessoryList({accessory(1, 3, "learning"), accessory(2, 2, "fsk"), accessory(3, 1, "direct")}, 1)));
    // The drive 3 row is left out of the listing.
    EXPECT_EQ(names(ConnectScheme::fetchSchemeList()), (QStringList{"fsk", "direct"}));
    // An empty array is refused.
    EXPECT_FALSE(ConnectScheme::saveWithBigDictionary(QJsonArray{}));
}

TEST_F(AccessoryTest, PictureAddressesFollowTheOldPattern)
{
    // The key in front of an address does not matter ("b", "c"). The ftp address is dropped, the
    // my_app scheme is kept, and the repeated address stays repeated, all in text order.
    const QString text = QStringLiteral("\"pic_url\": \"http://a.example/x.PNG\",\n"
                                        "\"b\": \"https://a.example/y.jpeg\" \"c\": \"ftp://a.example/z.gif\"\n"
                                        "\"d\": \"my_app://host/p.bmp\" \"e\": \"http://a.example/x.PNG\"");
    EXPECT_EQ(ConnectScheme::allImageUrlsIn(text),
              (QStringList{"http://a.example/x.PNG", "https://a.example/y.jpeg", "my_app://host/p.bmp",
                           "http://a.example/x.PNG"}));
}

TEST_F(AccessoryTest, TheBundledListSeedsTwoKinds)
{
    ASSERT_TRUE(ConnectScheme::loadDefaultSchemes());
    const auto rows = ConnectScheme::fetchSchemeList();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->drive(), 1);
    EXPECT_EQ(rows.at(1)->drive(), 2);
}

TEST_F(AccessoryTest, SeedingCachesThePicturesOfTheList)
{
    StandInServer server;
    ASSERT_TRUE(server.start());
    // A 2 x 2 blue PNG, served as the body of every picture request.
    QByteArray png;
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    server.setOperation(QStringLiteral("picture"), [png](const StandInRequest&) {
        StandInResponse response;
        response.contentType = "image/png";
        response.body = png;
        return response;
    });
    const QString picture = server.baseUrl() + QStringLiteral("/dov2012/l4.php?m=live&c=picture&n=fsk.png");
    QJsonObject element = accessory(2, 2, "fsk");
    element.insert(QStringLiteral("pic_url"), picture);
    const QString resources = dataRoot() + QStringLiteral("/resources");
    QDir().mkpath(resources);
    // The list is written as default_connect_list.json and AppInfo is pointed at its folder, so
    // loadDefaultSchemes reads this one-element list.
    QFile file(resources + QStringLiteral("/default_connect_list.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(accessoryList({element}, 1)).toJson(QJsonDocument::Indented));
    file.close();
    AppInfo::instance().setResourcesPath(resources);

    ASSERT_TRUE(ConnectScheme::loadDefaultSchemes());
    // The picture is cached after loadDefaultSchemes returns, hence the wait until it is on disk.
    EXPECT_TRUE(corvex::test::waitUntil([&] { return ImageCache::sharedImageCache().diskImageExists(QUrl(picture)); }));
    // The test waits for no pending downloads before stopping the server, so no download is cut
    // off midway.
    EXPECT_TRUE(corvex::test::waitUntil([] { return ImageCache::sharedImageCache().pendingDownloads() == 0; }));
    server.stop();
}

using DeviceTypeTableTest = EngineStoreTest;

TEST_F(DeviceTypeTableTest, TypesAreMergedByTidAndClearedOnTheNextSave)
{
    ASSERT_TRUE(CXRemoteDeviceTypeModel::saveWithDictionary(QJsonObject{{QStringLiteral("tid"), 2}, {QStringLiteral("name"), QStringLiteral("电视")}}));
    // A tid of 2 given as text counts as the same type as the number 2. The second save therefore
    // renames the row instead of adding one.
    ASSERT_TRUE(CXRemoteDeviceTypeModel::saveWithDictionary(QJsonObject{{QStringLiteral("tid"), QStringLiteral("2")}, {QStringLiteral("name"), QStringLiteral("电视机")}}));
    const auto types = CXRemoteDeviceTypeModel::fetchRemoteDeviceType();
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types.first()->name(), QStringLiteral("电视机"));

    // After the clean, fetching lists nothing while the store still holds the row. Saving tid 1
    // then leaves a single row, so the save clears what the clean left behind.
    CXRemoteDeviceTypeModel::cleanRemoteDeviceType();
    EXPECT_TRUE(CXRemoteDeviceTypeModel::fetchRemoteDeviceType().isEmpty());
    EXPECT_EQ(otherStack().context->fetch<CXRemoteDeviceTypeModel>().size(), 1);
    ASSERT_TRUE(CXRemoteDeviceTypeModel::saveWithDictionary(QJsonObject{{QStringLiteral("tid"), 1}, {QStringLiteral("name"), QStringLiteral("机顶盒")}}));
    EXPECT_EQ(otherStack().context->fetch<CXRemoteDeviceTypeModel>().size(), 1);
}

using ModulePagesTest = EngineStoreTest;

TEST_F(ModulePagesTest, PagesAreMergedPerRemoteAndListedByTheirOrder)
{
    const QString remote = QStringLiteral("20260305140709");
    // Ids, orders and types come as numbers or as text and are read alike.
    const QJsonArray modules{
        QJsonObject{{QStringLiteral("mod_id"), 1}, {QStringLiteral("mod_name"), QStringLiteral("ch_ctrl")},
                    {QStringLiteral("mod_order"), QStringLiteral("3")}, {QStringLiteral("mod_type"), QStringLiteral("1")}},
        QJsonObject{{QStringLiteral("mod_id"), QStringLiteral("2")}, {QStringLiteral("mod_name"), QStringLiteral("帮助")},
                    {QStringLiteral("mod_order"), 1}, {QStringLiteral("mod_type"), 2},
                    {QStringLiteral("mod_link"), QStringLiteral("http://m.example/help")}}};
    ASSERT_TRUE(CXModelConfigModel::saveWithArray(modules, remote));
    // The same modules are saved under a second remote, to show that rows are kept per remote.
    ASSERT_TRUE(CXModelConfigModel::saveWithArray(modules, QStringLiteral("20260305140710")));
    auto pages = CXModelConfigModel::modelsWithDeviceLocalId(remote);
    // Pages are listed by mod_order, so mod 2 (order 1) comes before mod 1 (order 3).
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0)->modName(), QStringLiteral("帮助"));
    EXPECT_EQ(pages.at(1)->modOrder(), 3);
    EXPECT_EQ(pages.at(1)->modType(), 1);

    // The user moves a tab; the next answer puts the server's order back, still two rows.
    CXModelConfigModel::modelWithModelId(1, remote)->setModOrder(0);
    // The server's answer overwrites the user's order 0 with 3 and adds no row.
    ASSERT_TRUE(CXModelConfigModel::saveWithArray(modules, remote));
    pages = CXModelConfigModel::modelsWithDeviceLocalId(remote);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(1)->modOrder(), 3);
    // An empty remote id yields no model.
    EXPECT_EQ(CXModelConfigModel::modelWithDict(modules.first(), QString()), nullptr);

    // Deleting one remote's pages leaves the other remote's two pages. Deleting for a remote that
    // has none still reports true.
    EXPECT_TRUE(CXModelConfigModel::deleteModelsWithDeviceLocalId(remote));
    EXPECT_TRUE(CXModelConfigModel::modelsWithDeviceLocalId(remote).isEmpty());
    EXPECT_EQ(CXModelConfigModel::modelsWithDeviceLocalId(QStringLiteral("20260305140710")).size(), 2);
    EXPECT_TRUE(CXModelConfigModel::deleteModelsWithDeviceLocalId(QStringLiteral("none")));
}

// One case: a name that also names the test instance, the JSON value read, and the integer
// expected.
struct IntegerCase {
    const char* name;
    QJsonValue value;
    qint64 expected;
};

// Lets gtest print a failing case by its name.
void PrintTo(const IntegerCase& row, std::ostream* os)
{
    *os << row.name;
}

class LenientIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(LenientIntegerTest, ReadsLikeTheServersValues)
{
    EXPECT_EQ(CXModelConfigModel::lenientInteger(GetParam().value), GetParam().expected);
}

// Fractions are cut toward zero (2.9 gives 2), and text is read up to its first non-digit (" 12ab"
// gives 12). Values with no digits, or null, give 0, and values beyond range clamp to qint64's
// limits. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Cases, LenientIntegerTest,
                         ::testing::Values(IntegerCase{"Number", 3, 3}, IntegerCase{"Text", QStringLiteral("3"), 3},
                                           IntegerCase{"Fraction", 2.9, 2}, IntegerCase{"LeadingDigits", QStringLiteral(" 12ab"), 12},
                                           IntegerCase{"Negative", QStringLiteral("-4"), -4},
                                           IntegerCase{"NotANumber", QStringLiteral("ab"), 0},
                                           IntegerCase{"Null", QJsonValue(), 0},
                                           IntegerCase{"Huge", 1e300, std::numeric_limits<qint64>::max()},
                                           IntegerCase{"HugeNegative", -1e300, std::numeric_limits<qint64>::min()}),
                         [](const ::testing::TestParamInfo<IntegerCase>& info) { return std::string(info.param.name); });
