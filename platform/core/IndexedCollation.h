#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The alphabetical index of a language, as a list sorted for people of that language shows it:
// the section titles ("A" ... "Z" for Chinese and English, names filed by the first letter of
// their reading, so "海信" goes under "H"), the section of a name, and the order of names within
// a section. Names that fit no letter (digits, symbols, other scripts) share one last section
// "#". Built on ICU's alphabetic index and collator; a language ICU does not know gets the root
// rules.
class IndexedCollation final {
public:
    static constexpr auto kOtherTitle = "#";

    // locale: a language tag or ICU name ("zh-Hans-CN", "zh_CN", "en_US").
    explicit IndexedCollation(const QString& locale);
    ~IndexedCollation();
    IndexedCollation(const IndexedCollation&) = delete;
    IndexedCollation& operator=(const IndexedCollation&) = delete;

    // The collation of the user's first preferred language (AppInfo).
    [[nodiscard]] static std::unique_ptr<IndexedCollation> currentCollation();

    [[nodiscard]] QString locale() const { return m_locale; }
    [[nodiscard]] const QStringList& sectionTitles() const { return m_titles; }
    // The titles of the index strip (the same titles).
    [[nodiscard]] const QStringList& sectionIndexTitles() const { return m_titles; }
    // The section of an index title (its position).
    [[nodiscard]] int sectionForSectionIndexTitleAtIndex(int index) const { return index; }
    [[nodiscard]] int sectionForName(const QString& name) const;
    // <0, 0, >0 as a sorts before, with or after b.
    [[nodiscard]] int compare(const QString& a, const QString& b) const;
    // The names in collation order (stable for names that compare equal).
    [[nodiscard]] QStringList sorted(const QStringList& names) const;

private:
    struct Index;
    QString m_locale;
    QStringList m_titles;
    std::unique_ptr<Index> m_index; // the ICU index and collator
};
