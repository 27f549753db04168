/*
 * Checks URLParser with two table-driven suites. The first builds a parser from each URL and
 * compares variables() with the '&'-separated items after the first '?' and url() with the input
 * text. The second asks valueForVariable() for one name and expects either the given text or a
 * null QString. Each row's name becomes the test's suffix through the last argument of
 * INSTANTIATE_TEST_SUITE_P, so names must be unique and usable as identifiers.
 */
#include "helpers/URLParser.h"

#include <gtest/gtest.h>

namespace {

// One split row: items lists the expected pieces in order, with the empty pieces from runs of '&'
// (as in "?&&a=1&&&b=2&") absent.
struct SplitCase {
    const char* name;
    const char* url;
    QStringList items;
};

class URLParserSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(URLParserSplit, TakesTheItemsAfterTheFirstQuestionMark)
{
    const URLParser parser(QString::fromUtf8(GetParam().url));
    EXPECT_EQ(parser.variables(), GetParam().items);
    // The parser keeps the text it was given, so url() must equal the input unchanged, even when
    // no items were found.
    EXPECT_EQ(parser.url(), QString::fromUtf8(GetParam().url));
}

// After the first '?', a later '?' and a '#' stay inside the item they fall in, as the
// question_inside_item and fragment_stays rows show.
INSTANTIATE_TEST_SUITE_P(
    Cases, URLParserSplit,
    ::testing::Values(
        SplitCase{"command_link", "corvex://share?url=http://a/b&title=T", {"url=http://a/b", "title=T"}},
        SplitCase{"no_query", "http://h/p", {}},
        SplitCase{"runs_of_ampersands", "http://h/p?&&a=1&&&b=2&", {"a=1", "b=2"}},
        SplitCase{"question_inside_item", "http://h/p?a=x?y&b=2", {"a=x?y", "b=2"}},
        SplitCase{"fragment_stays", "http://h/p?a=1#frag", {"a=1#frag"}},
        // The leading "?" is skipped, and the search for the next "?" eats the rest.
        SplitCase{"leading_question_only", "?a=1&b=2", {}},
        SplitCase{"leading_and_second_question", "?x?a=1", {"a=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LookupCase {
    const char* name;
    const char* url;
    const char* variable;
    // A null pointer here makes the test expect a null QString, which is distinct from an empty
    // one.
    const char* value; // nullptr: no value
};

class URLParserLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(URLParserLookup, AnswersTheFirstNonEmptyValueOfTheExactName)
{
    const QString value = URLParser(QString::fromUtf8(GetParam().url)).valueForVariable(QString::fromUtf8(GetParam().variable));
    // isNull rather than isEmpty is checked, so an empty value such as "title=" must come back as
    // null and not as "".
    if (GetParam().value == nullptr)
        EXPECT_TRUE(value.isNull()) << value.toStdString();
    else
        EXPECT_EQ(value, QString::fromUtf8(GetParam().value));
}

// Names must match whole and by case, the first match wins ("a=1&a=2" gives "1"), and the value is
// everything after "name=", kept with its escapes and its own '=' and '?' signs.
INSTANTIATE_TEST_SUITE_P(
    Cases, URLParserLookup,
    ::testing::Values(
        LookupCase{"url", "http://h/p?url=a&title=", "url", "a"},
        LookupCase{"empty_value_is_none", "http://h/p?url=a&title=", "title", nullptr},
        LookupCase{"longer_name_is_not_it", "http://h/p?url=a&title=", "urlx", nullptr},
        LookupCase{"shorter_prefix_is_not_it", "http://h/p?urlx=a", "url", nullptr},
        LookupCase{"missing", "http://h/p?url=a", "content", nullptr},
        LookupCase{"no_query", "http://h/p", "url", nullptr},
        LookupCase{"first_wins", "http://h/p?a=1&a=2", "a", "1"},
        LookupCase{"value_with_equals_whole", "http://h/p?url=http://x/y?k=v=w", "url", "http://x/y?k=v=w"},
        LookupCase{"escapes_kept", "http://h/p?title=%E4%B8%AD%20a", "title", "%E4%B8%AD%20a"},
        LookupCase{"case_sensitive", "http://h/p?URL=a", "url", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
