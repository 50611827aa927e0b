/*
 * Turns rows into CSV text and CSV text back into records, keeping a missing value apart from an
 * empty text in both directions. The writer leaves a null field bare and quotes an empty one; the
 * parser reads the quotes back as that difference. Parsing is one pass with a shared position and
 * line counter, and a malformed record keeps its first problem instead of stopping the pass.
 */
#include "Csv.h"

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

} // namespace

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
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    QList<Record> records;
    qsizetype i = 0;
    // Counts lines of the file, not records, so that a problem can be found in an editor even
    // after fields that span lines.
    int line = 1;
    const qsizetype size = text.size();
    while (i < size) {
        Record current;
        current.line = line;
        QString field;
        bool quoted = false;
        bool endOfRecord = false;
        while (!endOfRecord) {
            // One field.
            field.clear();
            quoted = false;
            // Only a quote as the very first character opens a quoted field; a blank before it
            // makes the field unquoted.
            if (i < size && text.at(i) == u'"') {
                quoted = true;
                ++i;
                bool closed = false;
                while (i < size) {
                    const QChar c = text.at(i);
                    if (c == u'"') {
                        // Two quotes together stand for one in the text, and the field goes on. A
                        // single quote closes it.
                        if (i + 1 < size && text.at(i + 1) == u'"') {
                            field += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == u'\n')
                        ++line;
                    field += c;
                    ++i;
                }
                // Without a closing quote the field has swallowed the rest of the input, so this
                // is the last record.
                if (!closed && current.problem.isEmpty())
                    current.problem = u"a quoted field is not closed"_s;
            } else {
                while (i < size && text.at(i) != u',' && text.at(i) != u'\n' && text.at(i) != u'\r') {
                    if (text.at(i) == u'"' && current.problem.isEmpty())
                        current.problem = u"a quote inside a field that does not start with one"_s;
                    field += text.at(i);
                    ++i;
                }
            }
            // "" is the empty text, which the database must not take for a missing value.
            if (field.isEmpty())
                current.fields << (quoted ? QVariant(u""_s) : QVariant());
            else
                current.fields << QVariant(field);
            // What follows the field: a comma, the end of the record, or stray text.
            if (i < size && text.at(i) == u',') {
                // Going round again even at the end of the input makes "a," two fields, the second
                // missing.
                ++i;
                continue;
            }
            if (i < size && text.at(i) != u'\r' && text.at(i) != u'\n') {
                if (current.problem.isEmpty())
                    current.problem = u"text after a closing quote"_s;
                // Stray text costs the rest of its line, commas included, so the next record
                // starts on a fresh line.
                while (i < size && text.at(i) != u'\n')
                    ++i;
            }
            // CRLF, a bare LF and a bare CR each end a record, as does the end of the input. A
            // final line break adds no empty record, because the outer loop then finds nothing
            // left.
            if (i < size && text.at(i) == u'\r')
                ++i;
            if (i < size && text.at(i) == u'\n') {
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
