#include "Csv.h"

#include "Utf8Scan.h"
#include "store/DecimalNumber.h"

using namespace Qt::Literals::StringLiterals;

namespace csv {
namespace {

bool needsQuotes(const QString &text)
{
    if (text.isEmpty())
        return true; // "" is the empty text; nothing at all is a missing value
    if (text.front().isSpace() || text.back().isSpace())
        return true;
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

// The characters with which a spreadsheet begins a formula (OWASP's list for CSV injection).
bool startsFormula(QChar c) { return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r'; }

// The number of "'" TEXT begins with, when a formula's first character follows them; -1 when
// it does not.
qsizetype quotesBeforeFormula(const QString &text)
{
    qsizetype quotes = 0;
    while (quotes < text.size() && text[quotes] == u'\'')
        ++quotes;
    return quotes < text.size() && startsFormula(text[quotes]) ? quotes : -1;
}

} // namespace

QString guardFormula(const QString &text)
{
    if (quotesBeforeFormula(text) < 0 || store::isDecimalNumber(text))
        return text;
    return u"'"_s + text;
}

QString unguardFormula(const QString &field)
{
    return quotesBeforeFormula(field) > 0 ? field.mid(1) : field;
}

QByteArray record(const QVariantList &fields)
{
    QStringList parts;
    for (const QVariant &field : fields) {
        if (field.isNull()) {
            parts << QString();
            continue;
        }
        const QString text = field.toString();
        // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
        parts << (needsQuotes(text) ? u"\""_s + QString(text).replace(u"\""_s, u"\"\""_s) + u"\""_s : text);
    }
    return parts.join(u',').toUtf8() + "\r\n";
}

QList<Record> parse(const QByteArray &bytes)
{
    // The separators are ASCII, so the bytes are split first and each field decoded by itself:
    // a field that is no UTF-8 is named, never turned into replacement characters.
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    QList<Record> records;
    qsizetype i = 0;
    int line = 1;
    const qsizetype size = text.size();
    while (i < size) {
        Record current;
        current.line = line;
        QByteArray field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            // One field.
            field.clear();
            bool quoted = false;
            if (i < size && text.at(i) == '"') {
                quoted = true;
                ++i;
                bool closed = false;
                while (i < size) {
                    const char c = text.at(i);
                    if (c == '"') {
                        if (i + 1 < size && text.at(i + 1) == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    field += c;
                    ++i;
                }
                if (!closed && current.problem.isEmpty())
                    current.problem = u"a quoted field is not closed"_s;
            } else {
                while (i < size && text.at(i) != ',' && text.at(i) != '\n' && text.at(i) != '\r') {
                    if (text.at(i) == '"' && current.problem.isEmpty())
                        current.problem = u"a quote inside a field that does not start with one"_s;
                    field += text.at(i);
                    ++i;
                }
            }
            if (!utf8::isUtf8(field) && current.notUtf8Field < 0) {
                current.notUtf8Field = current.fields.size();
                current.notUtf8Bytes = field;
                if (current.problem.isEmpty())
                    current.problem = u"field %1 holds bytes that are no UTF-8 text (%2)"_s.arg(current.fields.size() + 1)
                                          .arg(utf8::hexOf(field));
            }
            // "" is the empty text, which the database must not take for a missing value.
            if (field.isEmpty())
                current.fields << (quoted ? QVariant(u""_s) : QVariant());
            else
                current.fields << QVariant(QString::fromUtf8(field));
            // What follows the field: a comma, the end of the record, or stray text.
            if (i < size && text.at(i) == ',') {
                ++i;
                continue;
            }
            if (i < size && text.at(i) != '\r' && text.at(i) != '\n') {
                if (current.problem.isEmpty())
                    current.problem = u"text after a closing quote"_s;
                while (i < size && text.at(i) != '\n')
                    ++i;
            }
            if (i < size && text.at(i) == '\r')
                ++i;
            if (i < size && text.at(i) == '\n') {
                ++i;
                ++line;
            }
            endOfRecord = true;
        }
        records << current;
    }
    return records;
}

} // namespace csv
