/*
 * Checks how ContentRequest builds its query, form body, URL and method from chained calls.
 * Parameterized rows show the escaping of single query values, and the other tests cover integer
 * values, parameter order, the base URL and how body fields select the method.
 */
#include "data/ContentRequest.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One escaping case: the value passed to query() and the bytes expected after "v=".
struct EscapeCase {
    const char* name;
    QString value;
    QByteArray sent;
    // Rows show by name in test listings.
    friend void PrintTo(const EscapeCase& row, std::ostream* os) { *os << row.name; }
};

class ContentRequestEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

} // namespace

TEST_P(ContentRequestEscapeTest, EachValueIsOneQueryComponent)
{
    const auto request = ContentRequest::live("op").query("v", GetParam().value);
    // Each value must stay one query component: a space becomes %20 and & = ? # + % are escaped,
    // while , @ : and - stay as they are.
    EXPECT_EQ(request.encodedQuery(), "m=live&c=op&v=" + GetParam().sent);
}

// An empty value sends nothing after v=, but a null QString sends the text (null).
INSTANTIATE_TEST_SUITE_P(
    Values, ContentRequestEscapeTest,
    ::testing::Values(EscapeCase{"LettersAndDigits", "abcXYZ019", "abcXYZ019"},
                      EscapeCase{"Blank", "a b", "a%20b"},
                      EscapeCase{"TwoChineseCharacters", QString::fromUtf8("杭州"), "%E6%9D%AD%E5%B7%9E"},
                      EscapeCase{"ServerDate", "2026-12-13 08:00:00", "2026-12-13%2008:00:00"},
                      EscapeCase{"IdListAndAt", "1001,1002@x", "1001,1002@x"},
                      EscapeCase{"AmpersandAndEquals", "a&c=x", "a%26c%3Dx"},
                      EscapeCase{"QuestionHashPlus", "?#+", "%3F%23%2B"},
                      EscapeCase{"Percent", "100%", "100%25"},
                      EscapeCase{"Empty", "", ""},
                      EscapeCase{"Missing", QString(), "(null)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentRequestTest, IntegersAndOrderFollowTheCalls)
{
    // Signed and unsigned integers are written in decimal, -1 included, and the items follow the
    // order of the query() calls after m and c.
    const auto request = ContentRequest::live("news_list").query("appid", "1002").query("pid", quint64(7)).query("sign", -1);
    EXPECT_EQ(request.encodedQuery(), "m=live&c=news_list&appid=1002&pid=7&sign=-1");
    EXPECT_EQ(request.method(), ContentRequest::Method::Get);
    EXPECT_EQ(ContentRequest::vod("tv").encodedQuery(), "m=vod&c=tv");
}

TEST(ContentRequestTest, UrlIsTheEndpointWithTheEscapedQuery)
{
    // Scoped gives this test its own Configuration.
    const corvex::Scoped<Configuration> configuration;
    const auto request = ContentRequest::live("provider_list").query("area_name", QString::fromUtf8("杭州 西"));
    const QString expected = "http://127.0.0.1:8787/dov2012/l4.php?m=live&c=provider_list&area_name=%E6%9D%AD%E5%B7%9E%20%E8%A5%BF";
    // The base URL is set after the request is built, so urlString() reads it when called and
    // appends the endpoint path /dov2012/l4.php to it.
    configuration->set(Configuration::kServerBaseUrl, "http://127.0.0.1:8787");
    EXPECT_EQ(request.urlString(), expected);
    // A base URL written with a final "/" gives the same endpoint.
    configuration->set(Configuration::kServerBaseUrl, "http://127.0.0.1:8787/");
    EXPECT_EQ(request.urlString(), expected);
}

TEST(ContentRequestTest, BodyFieldsChooseTheMethod)
{
    // One body field turns the request into a form POST; a + in a field is escaped as %2B.
    auto form = ContentRequest::live("update_userinfo").query("uid", "u1").field("nickname", "a+b");
    EXPECT_EQ(form.method(), ContentRequest::Method::FormPost);
    EXPECT_EQ(form.encodedForm(), "nickname=a%2Bb");

    // A multipart request keeps only uid in its query and puts m and c among its fields, c second,
    // while operation() still names send_comment.
    auto upload = ContentRequest::multipart("live", "send_comment").query("uid", "u&1");
    EXPECT_EQ(upload.method(), ContentRequest::Method::MultipartPost);
    EXPECT_EQ(upload.encodedQuery(), "uid=u%261");
    ASSERT_EQ(upload.fields().size(), 2);
    EXPECT_EQ(upload.fields()[1], qMakePair(QString("c"), QString("send_comment")));
    EXPECT_EQ(upload.operation(), QString("send_comment"));
}
