/*
 * Turns RTF bytes into paragraphs of styled runs in one pass over the input. Parser keeps a stack
 * of GroupState: each '{' pushes a copy of the current state and each '}' pops it, so formatting
 * set inside a group ends with that group. Backslashes go to controlWord, which reads a word and
 * an optional number and passes them to apply; any other byte becomes text. text either collects
 * colour-table entries or adds to the current paragraph, and endParagraph moves that paragraph
 * into the result. The result is nullopt unless the input starts with "{\rtf" and its outer group
 * closes, with only white space after it.
 */
#include "platform/ui/RtfReader.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr qreal kDefaultHalfPoints = 24; // RTF's default size: 12 points

// The formatting a group inherits from its parent on '{' and loses on '}'.
struct GroupState {
    bool bold = false;
    qreal halfPoints = kDefaultHalfPoints;
    int colorIndex = 0;
    int unicodeSkip = 1;
    bool skipped = false;   // a destination whose text is not shown
    // Cleared on every '{', so only the group that declared \colortbl reads colours; \* and
    // skipped flags are inherited instead.
    bool colorTable = false;
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives -1 for a non-hex character, which hexByte uses to drop the escape; 'B' gives 11.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Parser {
public:
    explicit Parser(const QByteArray& rtf) : m_in(rtf) { }

    std::optional<StyledText> run()
    {
        if (!m_in.trimmed().startsWith("{\\rtf"))
            return std::nullopt;
        // A base state that is never popped: the document's own '{' pushes a copy, so closing that
        // brace brings the stack back to one entry.
        m_groups.push_back(GroupState{});
        // Index 0 holds an invalid QColor, so \cf0 and documents without a colour table give runs
        // the default colour.
        m_colors << QColor(); // index 0: the automatic colour
        while (m_pos < m_in.size()) {
            const char c = m_in.at(m_pos);
            if (c == '{') {
                ++m_pos;
                m_groups.push_back(m_groups.back());
                m_groups.back().colorTable = false;
                // "{\*" marks a destination to ignore; nested groups inherit skipped, so all their
                // text is dropped too.
                if (m_pos + 1 < m_in.size() && m_in.at(m_pos) == '\\' && m_in.at(m_pos + 1) == '*') {
                    m_groups.back().skipped = true;
                    m_pos += 2;
                }
            } else if (c == '}') {
                ++m_pos;
                if (m_groups.size() <= 1)
                    return std::nullopt; // more closing than opening braces
                m_groups.pop_back();
                // Back at the base state means the outermost group has closed; whatever follows is
                // only checked for white space.
                if (m_groups.size() == 1) {
                    m_closed = true;
                    break;
                }
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // Line breaks in the source are not text; only \par or an escaped line break ends
                // a paragraph.
                ++m_pos;
            } else {
                ++m_pos;
                text(QString(QChar::fromLatin1(c)));
            }
        }
        // Nothing but white space may follow the document's closing brace.
        if (!m_closed || !m_in.mid(m_pos).trimmed().isEmpty())
            return std::nullopt;
        // Keeps the last paragraph only if it has runs, so a document ending in \par gets no extra
        // empty paragraph.
        endParagraph(false);
        return m_result;
    }

private:
    GroupState& state() { return m_groups.back(); }

    void controlWord()
    {
        ++m_pos; // the backslash
        if (m_pos >= m_in.size())
            return;
        const char first = m_in.at(m_pos);
        // Control symbols are one character long; symbols other than those handled here are
        // consumed and dropped.
        if (!isLetter(first)) {
            ++m_pos;
            if (first == '\\' || first == '{' || first == '}')
                text(QString(QChar::fromLatin1(first)));
            else if (first == '\'')
                hexByte();
            else if (first == '~')
                text(QString(QChar(0x00A0)));
            else if (first == '\n' || first == '\r')
                endParagraph(true);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in.at(m_pos)))
            ++m_pos;
        const QByteArray word = m_in.mid(start, m_pos - start);
        std::optional<int> parameter;
        const qsizetype numberStart = m_pos;
        // "\fs28 " gives word "fs" and parameter 28. A lone '-' is consumed but fails toInt, as
        // does a number too large for int, so parameter stays empty.
        if (m_pos < m_in.size() && (m_in.at(m_pos) == '-' || isDigit(m_in.at(m_pos)))) {
            ++m_pos;
            while (m_pos < m_in.size() && isDigit(m_in.at(m_pos)))
                ++m_pos;
            bool ok = false;
            const int value = m_in.mid(numberStart, m_pos - numberStart).toInt(&ok);
            if (ok)
                parameter = value;
        }
        // Only one space is the delimiter; any further spaces are text.
        if (m_pos < m_in.size() && m_in.at(m_pos) == ' ')
            ++m_pos; // the delimiter belongs to the word
        apply(word, parameter);
    }

    void apply(const QByteArray& word, std::optional<int> parameter)
    {
        if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict" || word == "header"
            || word == "footer") {
            state().skipped = true;
        } else if (word == "colortbl") {
            state().colorTable = true;
            state().skipped = true;
            // The table replaces the default list, including the entry at index 0, so the table's
            // first entry becomes index 0.
            m_colors.clear();
            m_pending = QColor(0, 0, 0);
            m_pendingUsed = false;
        } else if (word == "red" || word == "green" || word == "blue") {
            if (!state().colorTable)
                return;
            // A missing parameter counts as 0 and \red300 becomes 255.
            const int v = std::clamp(parameter.value_or(0), 0, 255);
            if (word == "red")
                m_pending.setRed(v);
            else if (word == "green")
                m_pending.setGreen(v);
            else
                m_pending.setBlue(v);
            // Tells an empty entry ";" (an invalid QColor, the automatic colour) apart from
            // explicit black "\red0\green0\blue0;".
            m_pendingUsed = true;
        } else if (word == "par") {
            endParagraph(true);
        } else if (word == "line") {
            text(QStringLiteral("\n"));
        } else if (word == "tab") {
            text(QStringLiteral("\t"));
        } else if (word == "pard") {
            // Only alignment is reset; bold, size and colour stay in the group state.
            m_alignment = Qt::AlignLeft;
        } else if (word == "plain") {
            state().bold = false;
            state().halfPoints = kDefaultHalfPoints;
            state().colorIndex = 0;
        } else if (word == "b") {
            // \b and \b1 turn bold on, \b0 turns it off.
            state().bold = parameter.value_or(1) != 0;
        } else if (word == "fs") {
            if (parameter && *parameter > 0)
                state().halfPoints = *parameter;
        } else if (word == "cf") {
            // Negative indexes become 0; an index past the table gives the default colour through
            // m_colors.value.
            state().colorIndex = std::max(0, parameter.value_or(0));
        } else if (word == "ql") {
            m_alignment = Qt::AlignLeft;
        } else if (word == "qc") {
            m_alignment = Qt::AlignHCenter;
        } else if (word == "qr") {
            m_alignment = Qt::AlignRight;
        } else if (word == "uc") {
            state().unicodeSkip = std::max(0, parameter.value_or(1));
        } else if (word == "u") {
            if (!parameter)
                return;
            int code = *parameter;
            if (code < 0)
                code += 65536; // RTF writes code units above 32767 as negative numbers
            text(QString(QChar(char16_t(code))));
            skipFallback(state().unicodeSkip);
        }
    }

    // The characters standing in for a \uN for readers without Unicode.
    void skipFallback(int count)
    {
        for (int i = 0; i < count && m_pos < m_in.size(); ++i) {
            const char c = m_in.at(m_pos);
            if (c == '{' || c == '}')
                return;
            if (c == '\\') {
                if (m_pos + 3 < m_in.size() + 0 && m_in.at(m_pos + 1) == '\'') {
                    m_pos += 4;
                    continue;
                }
                return; // a control word ends the fallback
            }
            ++m_pos;
        }
    }

    // Both characters after \' are consumed even when they are not hex. The byte is decoded as
    // Windows-1252 if Qt provides that codec, and as Latin-1 otherwise; \'e9 gives é.
    void hexByte()
    {
        if (m_pos + 1 >= m_in.size())
            return;
        const int high = hexValue(m_in.at(m_pos));
        const int low = hexValue(m_in.at(m_pos + 1));
        m_pos += 2;
        if (high < 0 || low < 0)
            return;
        const char byte = char(high * 16 + low);
        QStringDecoder decoder("Windows-1252");
        QString decoded = decoder.isValid() ? decoder.decode(QByteArray(1, byte)) : QString(QChar::fromLatin1(byte));
        text(decoded);
    }

    void text(const QString& chunk)
    {
        if (state().colorTable) {
            // Plain bytes reach text one at a time, so a ';' arrives alone and ends the pending
            // colour entry; other text in the table is dropped.
            if (chunk == QLatin1String(";")) {
                m_colors << (m_pendingUsed ? m_pending : QColor());
                m_pending = QColor(0, 0, 0);
                m_pendingUsed = false;
            }
            return;
        }
        if (state().skipped)
            return;
        const GroupState& s = state();
        const QColor color = m_colors.value(s.colorIndex);
        const qreal size = s.halfPoints / 2;
        if (!m_paragraph.runs.isEmpty()) {
            StyledRun& last = m_paragraph.runs.last();
            // Text that continues the previous run's bold, size and colour is appended to it, so a
            // line typed in one style stays a single run.
            if (last.bold == s.bold && qFuzzyCompare(last.pointSize, size) && last.color == color) {
                last.text += chunk;
                return;
            }
        }
        m_paragraph.runs << StyledRun{chunk, s.bold, size, color};
    }

    void endParagraph(bool explicitEnd)
    {
        // A \par inside a skipped destination does not split the visible text.
        if (state().skipped && explicitEnd)
            return;
        m_paragraph.alignment = m_alignment;
        // An explicit paragraph end keeps even an empty paragraph, which becomes a blank line.
        if (explicitEnd || !m_paragraph.runs.isEmpty())
            m_result.paragraphs << m_paragraph;
        // m_alignment is not reset here, so an alignment lasts across paragraphs until \pard or
        // another \q word.
        m_paragraph = StyledParagraph{};
    }

    // A reference: the parser must not outlive the array it reads.
    const QByteArray& m_in;
    qsizetype m_pos = 0;
    QList<GroupState> m_groups;
    QList<QColor> m_colors;
    QColor m_pending;
    bool m_pendingUsed = false;
    bool m_closed = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    StyledParagraph m_paragraph;
    StyledText m_result;
};

} // namespace

// Runs are joined within each paragraph, and \line breaks inside runs stay as '\n'. No paragraphs
// give an empty string.
QString StyledText::plainText() const
{
    QStringList lines;
    for (const StyledParagraph& paragraph : paragraphs) {
        QString line;
        for (const StyledRun& run : paragraph.runs)
            line += run.text;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// A fresh parser for each call, so no state carries from one read to the next.
std::optional<StyledText> RtfReader::read(const QByteArray& rtf)
{
    return Parser(rtf).run();
}

std::optional<StyledText> RtfReader::readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives nullopt, as invalid RTF does.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return read(file.readAll());
}
