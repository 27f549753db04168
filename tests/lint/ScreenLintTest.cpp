// Every screen of the app, in the states its picture tests show, at 320, 375 and 414 points
// wide, checked for what a user sees: nothing out of reach or under a bar, no control under
// another, every picture shown and readable, disabled controls dimmed, no text cut. A finding
// names the screen, the width, the view's path and the rule; a screen's deliberate exceptions
// are declared with its case, and each test lists the ones it used.
#include "platform/ui/Window.h"
#include "tests/lint/ScreenLintFixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <tuple>

namespace corvex::test {
namespace {

using LintParam = std::tuple<LintCase, int>;

class LintedScreen : public ScreenLintTest, public ::testing::WithParamInterface<LintParam> {
public:
    LintedScreen()
        : ScreenLintTest(std::get<1>(GetParam()))
    {
    }
};

bool appliesAt(const LintAllowance& allowance, int width)
{
    return allowance.widths.isEmpty() || allowance.widths.contains(width);
}

TEST_P(LintedScreen, ShowsWhatAUserMustSee)
{
    const LintCase& screen = std::get<0>(GetParam());
    const int w = width();
    screen.show(*this);
    ASSERT_FALSE(HasFatalFailure());
    settle();
    grabPng(window(), QStringLiteral("lint-%1_%2").arg(QString::fromStdString(screen.name)).arg(w));
    const QList<LintFinding> findings = corvex::test::ScreenLint(window()).run();

    QList<LintAllowance> allowances = screen.allowances;
    for (const PendingFinding& pending : pendingFindings()) {
        if (screen.name == pending.screen)
            allowances.append(LintAllowance{pending.rule, QString::fromUtf8(pending.path),
                                            QStringLiteral("pending: ") + QString::fromUtf8(pending.reason), pending.widths});
    }
    std::map<int, QString> used; // what each allowance let pass, as measured
    for (const LintFinding& finding : findings) {
        int allowed = -1;
        for (int i = 0; i < allowances.size() && allowed < 0; ++i) {
            const LintAllowance& allowance = allowances[i];
            if (allowance.rule == finding.rule && appliesAt(allowance, w) && lintPathMatches(allowance.path, finding.path))
                allowed = i;
        }
        if (allowed >= 0) {
            used.try_emplace(allowed, finding.path + QStringLiteral(": ") + finding.detail);
            continue;
        }
        ADD_FAILURE() << screen.name << " at " << w << " pt: [" << lintRuleName(finding.rule).toStdString() << "] "
                      << finding.path.toStdString() << ": " << finding.detail.toStdString();
    }
    for (int i = 0; i < allowances.size(); ++i) {
        const LintAllowance& allowance = allowances[i];
        if (!appliesAt(allowance, w))
            continue;
        if (const auto found = used.find(i); found != used.end()) {
            std::cout << "[ allowed  ] " << screen.name << " at " << w << " pt: [" << lintRuleName(allowance.rule).toStdString()
                      << "] " << allowance.path.toStdString() << ": " << allowance.reason.toStdString() << "\n"
                      << "             seen: " << found->second.toStdString() << "\n";
        } else if (i >= screen.allowances.size()) {
            // A pending finding no longer seen: its mend has arrived (or the finding is near a
            // threshold and did not show at this width); the declaration can go.
            std::cout << "[ not seen ] " << screen.name << " at " << w << " pt: pending [" << lintRuleName(allowance.rule).toStdString()
                      << "] " << allowance.path.toStdString() << "\n";
        } else {
            ADD_FAILURE() << screen.name << " at " << w << " pt: the exception [" << lintRuleName(allowance.rule).toStdString()
                          << "] " << allowance.path.toStdString() << " matches nothing any more; remove it";
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<LintParam>& info)
{
    return std::get<0>(info.param).name + "_" + std::to_string(std::get<1>(info.param));
}

// One CTest test per folder and width, so the lint runs in parallel.
#define CORVEX_LINT_FOLDER(Folder, cases)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Folder##320, LintedScreen, ::testing::Combine(::testing::ValuesIn(cases()), ::testing::Values(320)), \
                             caseName);                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Folder##375, LintedScreen, ::testing::Combine(::testing::ValuesIn(cases()), ::testing::Values(375)), \
                             caseName);                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Folder##414, LintedScreen, ::testing::Combine(::testing::ValuesIn(cases()), ::testing::Values(414)), caseName)

// The panels are the most cases: three slices, so no one CTest test holds up the others.
std::vector<LintCase> slice(const std::vector<LintCase>& all, size_t part, size_t parts)
{
    std::vector<LintCase> some;
    for (size_t i = part; i < all.size(); i += parts)
        some.push_back(all[i]);
    return some;
}
const std::vector<LintCase>& panelSlice0() { static const auto cases = slice(panelLintCases(), 0, 3); return cases; }
const std::vector<LintCase>& panelSlice1() { static const auto cases = slice(panelLintCases(), 1, 3); return cases; }
const std::vector<LintCase>& panelSlice2() { static const auto cases = slice(panelLintCases(), 2, 3); return cases; }

CORVEX_LINT_FOLDER(PanelsA, panelSlice0);
CORVEX_LINT_FOLDER(PanelsB, panelSlice1);
CORVEX_LINT_FOLDER(PanelsC, panelSlice2);
CORVEX_LINT_FOLDER(Setup, setupLintCases);
CORVEX_LINT_FOLDER(Guide, guideLintCases);
CORVEX_LINT_FOLDER(News, newsLintCases);
CORVEX_LINT_FOLDER(Shell, shellLintCases);

// Every screen a folder registers is shown by some case: a new screen joins the lint by being
// registered, and the lint fails until it has a case.
class ScreenLintCoverage : public ScreenLintTest {
public:
    ScreenLintCoverage()
        : ScreenLintTest(375)
    {
    }
};

TEST_F(ScreenLintCoverage, EveryRegisteredScreenHasACase)
{
    QSet<QString> covered;
    for (const auto* cases : {&panelLintCases(), &setupLintCases(), &guideLintCases(), &newsLintCases(), &shellLintCases()}) {
        for (const LintCase& screen : *cases) {
            for (const QString& key : screen.covers)
                covered.insert(key);
        }
    }
    const QStringList registered = registeredScreenKeys();
    for (const QString& key : registered)
        EXPECT_TRUE(covered.contains(key)) << key.toStdString() << " is registered but no lint case shows it";
    for (const QString& key : covered)
        EXPECT_TRUE(registered.contains(key)) << key.toStdString() << " is claimed by a lint case but not registered";
}

// A pending finding declared for a case that does not exist would never be checked.
TEST_F(ScreenLintCoverage, EveryPendingFindingNamesACase)
{
    std::set<std::string> names;
    for (const auto* cases : {&panelLintCases(), &setupLintCases(), &guideLintCases(), &newsLintCases(), &shellLintCases()}) {
        for (const LintCase& screen : *cases)
            names.insert(screen.name);
    }
    for (const PendingFinding& pending : pendingFindings())
        EXPECT_TRUE(names.count(pending.screen)) << pending.screen << " is no lint case";
}

} // namespace
} // namespace corvex::test
