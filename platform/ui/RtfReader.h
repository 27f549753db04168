#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// Text with its look, as the app's RTF resources describe it: paragraphs of runs, each run with
// its weight, size (points) and colour. A run without its own colour uses the reader's
// default (black, like RTF's automatic colour).
struct StyledRun {
    QString text;
    bool bold = false;
    qreal pointSize = 12;
    QColor color;
};

struct StyledParagraph {
    QList<StyledRun> runs;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct StyledText {
    QList<StyledParagraph> paragraphs;
    // The text alone, paragraphs joined by "\n".
    [[nodiscard]] QString plainText() const;
};

// Reads the subset of RTF that the app's resources use: groups, paragraphs (\par, \pard, \line),
// bold (\b, \b0), size (\fsN in half-points), the colour table (\colortbl, \cfN), alignment
// (\ql, \qc, \qr), \plain, Unicode characters (\uN with \ucN fallbacks skipped), \'hh bytes
// (Windows-1252) and the escapes \\ \{ \}. Font tables, style sheets, document info and
// "\*" destinations are skipped; other control words are ignored. Text that is not RTF, or whose
// braces do not balance, gives nothing.
class RtfReader final {
public:
    [[nodiscard]] static std::optional<StyledText> read(const QByteArray& rtf);
    [[nodiscard]] static std::optional<StyledText> readFile(const QString& path);
};
