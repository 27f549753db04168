/*
 * Tests ProviderModel, the operator record, and ProviderHelper's download of an operator's area
 * table. A model is only made when all six keys are present and non-null. Numbers written as text
 * are read, and numbers past the range of qint64 are held at its ends. toJsonText escapes text, so
 * every record reads back equal. listFromJson keeps the complete entries in their order.
 * ProviderHelper::updateAreaChannel calls whatever function DownloaderRegistry::current() holds
 * and passes its answer on once.
 */
#include "helpers/ProviderHelper.h"
#include "helpers/ProviderModel.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>

#include <limits>

namespace {

// A record with all six keys. Each IncompleteProvider case removes one of them, or sets it to
// null.
const char* kComplete =
    R"({"provider":"歌华有线","prov_id":7,"area_id":110,"area_name":"北京","cooperate":1,"local_type":"cable"})";

TEST(ProviderModel, ReadsAndWritesTheSixKeys)
{
    const auto model = ProviderModel::fromJsonText(QString::fromUtf8(kComplete));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->provider, QString::fromUtf8("歌华有线"));
    EXPECT_EQ(model->prov_id, 7);
    EXPECT_EQ(model->area_id, 110);
    EXPECT_EQ(model->area_name, QString::fromUtf8("北京"));
    EXPECT_EQ(model->cooperate, 1);
    EXPECT_EQ(model->local_type, QStringLiteral("cable"));
    // Written back whole, it reads as the same record.
    EXPECT_EQ(QJsonDocument::fromJson(model->toJsonText().toUtf8()).object(),
              QJsonDocument::fromJson(QByteArray(kComplete)).object());
    EXPECT_EQ(ProviderModel::fromJsonText(model->toJsonText()), model);
}

// The quotes and backslashes in the name spell out JSON of their own, so the round trip only holds
// if toJsonText escapes them rather than pasting them in.
TEST(ProviderModel, ANameWithQuotesAndBackslashesRoundTrips)
{
    ProviderModel model;
    model.provider = QStringLiteral("华数\"电视\\\",\"prov_id\":1}");
    model.prov_id = 301;
    model.area_id = 85;
    model.area_name = QStringLiteral("杭州\\");
    model.cooperate = 1;
    model.local_type = QStringLiteral("\"");
    const auto read = ProviderModel::fromJsonText(model.toJsonText());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, model);
}

TEST(ProviderModel, AcceptsNumbersWrittenAsText)
{
    const auto model = ProviderModel::fromJsonText(QString::fromUtf8(
        R"({"provider":"A","prov_id":"7","area_id":"110","area_name":"B","cooperate":"0","local_type":""})"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->prov_id, 7);
    EXPECT_EQ(model->area_id, 110);
}

// 1e300 is far past qint64, so prov_id is held at the maximum and area_id, given -1e300, at the
// minimum.
TEST(ProviderModel, NumbersPastTheRangeOfAnIdStayAtItsEnds)
{
    const auto model = ProviderModel::fromJsonText(QString::fromUtf8(
        R"({"provider":"A","prov_id":1e300,"area_id":-1e300,"area_name":"B","cooperate":0,"local_type":""})"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->prov_id, std::numeric_limits<qint64>::max());
    EXPECT_EQ(model->area_id, std::numeric_limits<qint64>::min());
}

class IncompleteProvider : public ::testing::TestWithParam<const char*> {};

TEST_P(IncompleteProvider, GivesNoModel)
{
    QJsonObject object = QJsonDocument::fromJson(QByteArray(kComplete)).object();
    object.remove(QString::fromLatin1(GetParam()));
    EXPECT_FALSE(ProviderModel::fromJson(object));
    object.insert(QString::fromLatin1(GetParam()), QJsonValue::Null);
    EXPECT_FALSE(ProviderModel::fromJson(object));
}

INSTANTIATE_TEST_SUITE_P(MissingKey, IncompleteProvider,
                         ::testing::Values("provider", "prov_id", "area_id", "area_name", "cooperate", "local_type"));

// An empty or blank string, cut-off JSON, an array and a number string with a non-digit ("x7") all
// give no model.
TEST(ProviderModel, UnreadableSourceGivesNoModel)
{
    EXPECT_FALSE(ProviderModel::fromJsonText(QString()));
    EXPECT_FALSE(ProviderModel::fromJsonText(QStringLiteral("  ")));
    EXPECT_FALSE(ProviderModel::fromJsonText(QStringLiteral("{\"provider\":")));
    EXPECT_FALSE(ProviderModel::fromJsonText(QStringLiteral("[]")));
    EXPECT_FALSE(ProviderModel::fromJsonText(QString::fromUtf8(
        R"({"provider":"A","prov_id":"x7","area_id":1,"area_name":"B","cooperate":0,"local_type":""})")));
}

// The middle entry has only a provider, so it is dropped. The two complete entries keep their
// order, giving prov_id 7 then 8.
TEST(ProviderModel, ListKeepsTheCompleteOperatorsInOrder)
{
    const QJsonArray array = QJsonDocument::fromJson(
        QByteArray("[") + kComplete + R"(,{"provider":"x"},)"
        + R"({"provider":"二","prov_id":8,"area_id":1,"area_name":"C","cooperate":0,"local_type":""}])").array();
    const QList<ProviderModel> models = ProviderModel::listFromJson(array);
    ASSERT_EQ(models.size(), 2);
    EXPECT_EQ(models.at(0).prov_id, 7);
    EXPECT_EQ(models.at(1).prov_id, 8);
}

class ProviderHelperTest : public corvex::test::AppTest {
protected:
    // Scoping the registry gives each test its own downloader slot and clears it again at the end
    // of the test.
    corvex::Scoped<ProviderHelper::DownloaderRegistry> downloader;
};

// The downloader is called with prov_id 7 at the time updateAreaChannel is called. The later
// change to 99 does not reach it, and the stored completion forwards true exactly once.
TEST_F(ProviderHelperTest, DownloadsTheTableOfTheOperatorSetWhenCalled)
{
    qint64 requested = -1;
    ProviderHelper::Completion pending;
    ProviderHelper::DownloaderRegistry::current() = [&](qint64 id, ProviderHelper::Completion complete) {
        requested = id;
        pending = std::move(complete);
    };
    ProviderHelper helper;
    helper.provider = ProviderModel::fromJsonText(QString::fromUtf8(kComplete));
    int calls = 0;
    bool result = false;
    helper.updateAreaChannel([&](bool stored) {
        ++calls;
        result = stored;
    });
    helper.provider->prov_id = 99; // changing the operator meanwhile moves nothing
    ASSERT_TRUE(pending);
    pending(true);
    EXPECT_EQ(requested, 7);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
}

// Each answer adds 100 for true and 1 for false. The total of 2 means both calls, with no operator
// and then with no downloader, answered false exactly once.
TEST_F(ProviderHelperTest, WithoutOperatorOrDownloaderReportsNo)
{
    ProviderHelper helper;
    int answers = 0;
    helper.updateAreaChannel([&](bool stored) { answers += stored ? 100 : 1; });
    helper.provider = ProviderModel::fromJsonText(QString::fromUtf8(kComplete));
    helper.updateAreaChannel([&](bool stored) { answers += stored ? 100 : 1; });
    EXPECT_EQ(answers, 2);
}

} // namespace
