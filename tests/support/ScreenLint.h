#pragma once

#include <QColor>
#include <QList>
#include <QString>

class Window;

namespace corvex::test {

// What a user must be able to see and reach on a shown screen.
enum class LintRule {
    Reach,        // a control or text lies outside the window, clipped, or under a bar, with no scrolling that brings it out
    Overlap,      // a control lies under another control
    Picture,      // an image view or a key shows no picture (none, fully transparent, or a plain key face)
    Contrast,     // text or a picture is too faint against what is painted behind it, or a text laid over
                  // the screens without a dim lies on no card that stands out from the screen beneath
    DisabledLook, // a disabled control looks like an enabled one, or an enabled one looks dimmed
    TextCut,      // a text is cut with "…" or clipped
};

[[nodiscard]] QString lintRuleName(LintRule rule);

// The contrast ratio of two opaque colours (1 to 21), as the lint measures text and pictures.
[[nodiscard]] double contrastRatio(QRgb a, QRgb b);

struct LintFinding {
    LintRule rule;
    QString path;   // the view's path from the window: screens by class, views by name or class, cells by row
    QString detail; // what was measured
};

// A deliberate exception: `rule` does not apply to the views whose path matches `path`, where
// '*' stands for any run of characters (slashes included).
struct LintAllowance {
    LintRule rule;
    QString path;
    QString reason;
    QList<int> widths = {}; // the window widths it applies to; all when empty
};

[[nodiscard]] bool lintPathMatches(const QString& pattern, const QString& path);

// Looks at a shown window the way a user would: walks the views on screen, renders them with
// and without the view looked at and measures the pixels. It checks the window as it is, then
// each scroll view scrolled to its far end (so rows made only when scrolled to are seen too),
// and puts every offset back.
class ScreenLint final {
public:
    explicit ScreenLint(Window* window);

    [[nodiscard]] QList<LintFinding> run();

    // Text under this size (in points) needs 4.5 : 1, larger text and pictures 3 : 1.
    static constexpr double kLargeText = 18;
    static constexpr double kLargeBoldText = 14;
    static constexpr double kTextContrast = 4.5;
    static constexpr double kLargeContrast = 3.0;

private:
    Window* m_window;
};

} // namespace corvex::test
