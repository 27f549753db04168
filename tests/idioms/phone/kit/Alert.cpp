// A sample for the check of comments and throws: four planted findings, the rest look-alikes
// that pass.
#include "kit/Alert.h"

#include <QString>

namespace {

// 提示框: the title the user sees ("提示"), NOTE the nile of words below is no finding.
const char* const kNo = "NO";
const QString kYes = QStringLiteral("YES"); // the literal is what the server sends
const char kQuote = '"'; // a quote in a character literal opens no string

} // namespace

bool Alert::isShown() const
{
    // Returns NO once the alert is gone.
    return m_shown;
}

bool Alert::isNil() const
{
    return m_title.isEmpty(); /* YES when nothing was set */
}

/*
 * The delegate may be nil here: the alert outlives the screen that opened it.
 */
void Alert::close()
{
    const QString message = QStringLiteral("// NO inside a string is no comment");
    m_shown = false; // 关闭后不再显示 NONE of the words
}

// kNO_VALUE, YES_BUTTON and isNil() are names, not the words.
bool Alert::hasTitle() const
{
    return !isNil();
}
