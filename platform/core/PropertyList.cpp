/*
 * Reads and writes the XML property list form. Reading runs one QXmlStreamReader through a small
 * recursive-descent Reader: read() finds the <plist> root, value() chooses by element name and
 * recurses through dictionary() and array(), and problems are recorded through fail(), which keeps
 * only the first one. The callers check m_problem after each step and unwind with invalid values,
 * so a single error empties the whole result. Writing walks the QVariant recursively with
 * writeValue() inside a fixed plist header, and the file variant hands the finished bytes to
 * WholeFile.
 */
#include "platform/core/PropertyList.h"

#include "platform/core/WholeFile.h"

#include <QDateTime>
#include <QFile>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Containers nest at most this deep: far beyond any real resource, far below a stack overflow.
constexpr int kMaxNesting = 256;

class Reader {
public:
    explicit Reader(const QByteArray& xml)
        : m_xml(xml)
    {
    }

    // Skips the prolog up to the first start element, then reads exactly one value under <plist>;
    // anything after that value is never read.
    QVariant read(QString* error)
    {
        QVariant result;
        while (!m_xml.atEnd() && m_problem.isEmpty()) {
            m_xml.readNext();
            if (m_xml.isDTD()) {
                // A DTD with entity declarations is refused outright, so no entity can be expanded
                // or fetched; a bare DOCTYPE like the one writePropertyList emits is accepted.
                if (!m_xml.entityDeclarations().isEmpty())
                    fail(QStringLiteral("entity declarations are not allowed"));
                continue;
            }
            if (!m_xml.isStartElement())
                continue;
            if (m_xml.name() != QLatin1String("plist")) {
                fail(QStringLiteral("the root element is not <plist>"));
                break;
            }
            // nextElement() returns false at </plist>, so "<plist></plist>" is reported as empty.
            if (!nextElement()) {
                fail(QStringLiteral("the property list is empty"));
                break;
            }
            result = value();
            break;
        }
        // Catches reader errors no step reported itself, such as a truncated document, where
        // nextElement() just returns false at the premature end.
        if (m_problem.isEmpty() && m_xml.hasError())
            fail(m_xml.errorString());
        // A run that found no root and no other problem still fails instead of answering an
        // invalid value silently.
        if (m_problem.isEmpty() && !result.isValid())
            fail(QStringLiteral("no value"));
        if (!m_problem.isEmpty()) {
            if (error)
                *error = m_problem;
            return {};
        }
        return result;
    }

private:
    void fail(const QString& problem)
    {
        if (m_problem.isEmpty())
            m_problem = QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(problem);
    }

    // Moves to the next start element inside the current one; false at its end.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
            if (m_xml.isEndElement())
                return false;
            // Whitespace between elements is allowed; any other text between values is an error.
            if (m_xml.isCharacters() && !m_xml.isWhitespace()) {
                fail(QStringLiteral("text outside a value"));
                return false;
            }
        }
        return false;
    }

    // Reads the value whose start element is current, up to and including its end element.
    QVariant value()
    {
        const QString tag = m_xml.name().toString();
        if (tag == QLatin1String("dict") || tag == QLatin1String("array")) {
            // The 257th nested container fails here: the first checks depth 0, the n-th checks
            // depth n-1.
            if (m_depth >= kMaxNesting) {
                fail(QStringLiteral("containers nested deeper than %1").arg(kMaxNesting));
                return {};
            }
            ++m_depth;
            QVariant container = tag == QLatin1String("dict") ? dictionary() : array();
            --m_depth;
            return container;
        }
        if (tag == QLatin1String("true") || tag == QLatin1String("false")) {
            // skipCurrentElement() consumes up to the end element, so both <true/> and
            // <true></true> read as true.
            m_xml.skipCurrentElement();
            return tag == QLatin1String("true");
        }
        // A child element inside a scalar, e.g. <string><b/></string>, makes the reader fail
        // instead of being silently dropped.
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError()) {
            fail(m_xml.errorString());
            return {};
        }
        if (tag == QLatin1String("string"))
            return text;
        if (tag == QLatin1String("integer")) {
            bool ok = false;
            // Surrounding whitespace is trimmed; a value outside the qint64 range makes ok false.
            const qint64 number = text.trimmed().toLongLong(&ok);
            if (!ok)
                fail(QStringLiteral("<integer> is not a whole number"));
            return ok ? QVariant(number) : QVariant();
        }
        if (tag == QLatin1String("real")) {
            bool ok = false;
            const double number = text.trimmed().toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("<real> is not a number"));
            return ok ? QVariant(number) : QVariant();
        }
        if (tag == QLatin1String("date")) {
            const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!date.isValid())
                fail(QStringLiteral("<date> is not an ISO 8601 date"));
            // The date is stored in UTC whatever offset the text gave.
            return date.isValid() ? QVariant(date.toUTC()) : QVariant();
        }
        if (tag == QLatin1String("data")) {
            QByteArray compact = text.toLatin1();
            // Base64 text in files is often wrapped or indented, and AbortOnBase64DecodingErrors
            // would reject those whitespace characters.
            compact.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                fail(QStringLiteral("<data> is not base64"));
            return decoded ? QVariant(*decoded) : QVariant();
        }
        fail(QStringLiteral("unknown element <%1>").arg(tag));
        return {};
    }

    QVariant dictionary()
    {
        QVariantMap map;
        while (m_problem.isEmpty() && nextElement()) {
            if (m_xml.name() != QLatin1String("key")) {
                fail(QStringLiteral("a <dict> entry lacks its <key>"));
                return {};
            }
            // readElementText() leaves the reader on </key>, so the following nextElement() lands
            // on the value's start element.
            const QString key = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (!nextElement()) {
                fail(QStringLiteral("the key \"%1\" has no value").arg(key));
                return {};
            }
            const QVariant item = value();
            if (!m_problem.isEmpty())
                return {};
            // A duplicate key replaces the earlier value: the last one wins.
            map.insert(key, item);
        }
        return m_problem.isEmpty() ? QVariant(map) : QVariant();
    }

    QVariant array()
    {
        QVariantList list;
        while (m_problem.isEmpty() && nextElement()) {
            // value() reads through the item's end element, so the loop's next nextElement()
            // starts after it.
            const QVariant item = value();
            if (!m_problem.isEmpty())
                return {};
            list.append(item);
        }
        return m_problem.isEmpty() ? QVariant(list) : QVariant();
    }

    QXmlStreamReader m_xml;
    QString m_problem;
    int m_depth = 0;
};

} // namespace

QVariant readPropertyList(const QByteArray& xml, QString* error)
{
    return Reader(xml).read(error);
}

QVariant readPropertyListFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    return readPropertyList(file.readAll(), error);
}

namespace {

// Chooses the element by the variant's type id; anything not listed, including an invalid
// QVariant, goes out as a <string> of toString().
void writeValue(QXmlStreamWriter& writer, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        writer.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, which is why dictionaries come out sorted.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writer.writeTextElement(QStringLiteral("key"), it.key());
            writeValue(writer, it.value());
        }
        writer.writeEndElement();
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        writer.writeStartElement(QStringLiteral("array"));
        // A QStringList converts to a list of string variants, so it is written as an array of
        // <string>.
        for (const QVariant& item : value.toList())
            writeValue(writer, item);
        writer.writeEndElement();
        break;
    }
    case QMetaType::Bool:
        writer.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        writer.writeTextElement(QStringLiteral("integer"), value.toString());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits are enough for the text to read back as the same double.
        writer.writeTextElement(QStringLiteral("real"), QString::number(value.toDouble(), 'g', 17));
        break;
    case QMetaType::QDateTime:
        writer.writeTextElement(QStringLiteral("date"), value.toDateTime().toUTC().toString(Qt::ISODate));
        break;
    case QMetaType::QByteArray:
        writer.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    default:
        writer.writeTextElement(QStringLiteral("string"), value.toString());
        break;
    }
}

} // namespace

QByteArray writePropertyList(const QVariant& value)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    // The DOCTYPE names a public DTD but declares no entities, so readPropertyList accepts what
    // this writes.
    writer.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    writer.writeStartElement(QStringLiteral("plist"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(writer, value);
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

bool writePropertyListFile(const QVariant& value, const QString& path)
{
    // Answers whether WholeFile reports the bytes written.
    return WholeFile::write(path, writePropertyList(value), WholeFile::Readers::AsBefore).written();
}
