/*
 * Reads each schema table straight from SQLite and lists the stored values whose bytes are no
 * valid text. invalidTexts() builds one select per table and hands the bytes of each text or blob
 * value to isValidText(), which decodes them by hand. A step that fails ends the whole scan, and
 * nothing found so far is returned.
 */
#include "TextScan.h"

#include "store/Kinds.h"

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

bool isValidText(QByteArrayView bytes)
{
    const auto *at = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = at + bytes.size();
    while (at < end) {
        const unsigned char lead = *at++;
        if (lead == 0)
            return false;
        if (lead < 0x80)
            continue;
        int more = 0;
        char32_t code = 0;
        // The lowest code point that may take this many bytes: C0 80 decodes to 0, below 0x80, and
        // is refused as overlong.
        char32_t least = 0;
        if ((lead & 0xe0) == 0xc0) {
            more = 1, code = lead & 0x1f, least = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            more = 2, code = lead & 0x0f, least = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            more = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return false; // a continuation byte without its lead, or no lead at all
        }
        // Tested before the loop, which would otherwise read past the end on a cut-off sequence.
        if (end - at < more)
            return false;
        for (int i = 0; i < more; ++i, ++at) {
            if ((*at & 0xc0) != 0x80)
                return false;
            // Each further byte adds six bits: C3 A9 starts at 3 and ends at 3 * 64 + 41 = 233,
            // U+00E9.
            code = (code << 6) | (*at & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
    }
    return true;
}

store::Result<QList<BadText>> invalidTexts(store::SqliteFile &file)
{
    QList<BadText> found;
    for (const store::RecordKind *kind : store::kinds::all()) {
        QStringList columns;
        for (const store::Column &column : kind->columns) {
            if (column.type != store::ColumnType::Score)
                columns << column.name;
        }
        store::SqliteStatement rows(file, u"select rowid, %1 from %2 order by rowid"_s.arg(columns.join(u", "_s), kind->table));
        if (!rows.prepared())
            continue; // a missing table or column: told by the schema's part of the check
        for (;;) {
            const auto row = rows.step();
            if (!row)
                return row.failure();
            if (!*row)
                break;
            for (int i = 0; i < columns.size(); ++i) {
                // Column 0 is the rowid, so columns[i] stands at i + 1.
                const int storage = rows.storageClass(i + 1);
                if ((storage == SQLITE_TEXT || storage == SQLITE_BLOB) && !isValidText(rows.bytes(i + 1)))
                    found << BadText{kind->table, columns[i], rows.int64(0)};
            }
        }
    }
    return found;
}
