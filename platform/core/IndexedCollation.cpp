/*
 * Builds, once per language, the section titles and a map from ICU's alphabetic-index buckets to
 * those sections, plus an ICU collator; the later lookups only read them. The constructor gives
 * each normal letter bucket its own section in ICU's bucket order and points every other bucket at
 * one "#" section appended last. sectionForName asks the immutable index for a bucket and
 * translates it through that map; compare and sorted go through the collator. If ICU fails to
 * build a piece, the code falls back: without an index every name lands in the last section, and
 * without a collator comparison is QString's.
 */
#include "platform/core/IndexedCollation.h"

#include "platform/core/AppInfo.h"

#include <QList>
#include <QLocale>

#include <unicode/alphaindex.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    // ICU and QString both hold UTF-16, so the units pass over unconverted, with an explicit
    // length.
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QString& name)
{
    UErrorCode status = U_ZERO_ERROR;
    QString tag = name;
    // Language tags use '-', so an ICU-style name such as "zh_CN" is read as "zh-CN".
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
    // A tag that cannot be parsed gets the root locale's rules.
    if (U_FAILURE(status) || locale.isBogus())
        return icu::Locale::getRoot();
    return locale;
}

} // namespace

// The ICU index, and where each of its buckets goes among our sections.
struct IndexedCollation::Index {
    std::unique_ptr<icu::Collator> collator;
    std::unique_ptr<icu::AlphabeticIndex::ImmutableIndex> immutable;
    QList<int> sectionOfBucket;
};

IndexedCollation::IndexedCollation(const QString& locale)
    : m_locale(locale)
    , m_index(std::make_unique<Index>())
{
    const icu::Locale icu = icuLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    m_index->collator.reset(icu::Collator::createInstance(icu, status));
    if (U_FAILURE(status))
        m_index->collator.reset();

    status = U_ZERO_ERROR;
    // The index is only a builder; its immutable form is kept, so lookups can run from const
    // methods.
    icu::AlphabeticIndex index(icu, status);
    if (U_SUCCESS(status))
        m_index->immutable.reset(index.buildImmutableIndex(status));
    if (U_FAILURE(status))
        m_index->immutable.reset();

    bool hasOther = false;
    QList<int> pendingOther;
    if (m_index->immutable) {
        const int32_t count = m_index->immutable->getBucketCount();
        for (int32_t i = 0; i < count; ++i) {
            const icu::AlphabeticIndex::Bucket* bucket = m_index->immutable->getBucket(i);
            if (bucket && bucket->getLabelType() == U_ALPHAINDEX_NORMAL) {
                // Example: buckets [underflow, A, B, overflow] map to [-1, 0, 1, -1], and the -1
                // entries become 2 once "#" is added.
                m_index->sectionOfBucket.append(int(m_titles.size()));
                m_titles.append(fromIcu(bucket->getLabel()));
            } else {
                // Underflow, inflow and overflow all end in the one "#" section.
                pendingOther.append(int(i));
                m_index->sectionOfBucket.append(-1);
                hasOther = true;
            }
        }
    }
    // Also added when ICU gave no letters, so m_titles is never empty and the last section always
    // exists.
    if (hasOther || m_titles.isEmpty()) {
        const int other = int(m_titles.size());
        m_titles.append(QString::fromLatin1(kOtherTitle));
        for (int bucket : pendingOther)
            m_index->sectionOfBucket[bucket] = other;
    }
}

IndexedCollation::~IndexedCollation() = default;

std::unique_ptr<IndexedCollation> IndexedCollation::currentCollation()
{
    // With no preferred language, value(0) is empty and the system locale's name is used.
    const QString language = AppInfo::instance().preferredLanguages().value(0);
    return std::make_unique<IndexedCollation>(language.isEmpty() ? QLocale().name() : language);
}

int IndexedCollation::sectionForName(const QString& name) const
{
    // The fallback is the last section; m_titles is never empty, so this is never -1.
    const int other = int(m_titles.size()) - 1;
    if (!m_index->immutable)
        return other;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t bucket = m_index->immutable->getBucketIndex(toIcu(name), status);
    if (U_FAILURE(status) || bucket < 0 || bucket >= m_index->sectionOfBucket.size())
        return other;
    return m_index->sectionOfBucket.at(bucket);
}

int IndexedCollation::compare(const QString& a, const QString& b) const
{
    if (!m_index->collator)
        return QString::compare(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = m_index->collator->compare(toIcu(a), toIcu(b), status);
    if (U_FAILURE(status))
        return QString::compare(a, b);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

QStringList IndexedCollation::sorted(const QStringList& names) const
{
    QStringList result = names;
    // Stable, so names the collator calls equal keep their input order.
    std::stable_sort(result.begin(), result.end(), [this](const QString& a, const QString& b) { return compare(a, b) < 0; });
    return result;
}
