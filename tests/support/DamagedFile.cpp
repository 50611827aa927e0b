/*
 * Finds a leaf page through SQLite's dbstat table while the connection lives, then, once that
 * scope has ended, writes over the page in the plain file behind SQLite's back.
 */
#include "support/DamagedFile.h"

#include "store/Database.h"

#include <QFile>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace testing {

int damageLeafPage(const QString &path, const QString &table, int n)
{
    int page = 0;
    int pageSize = 0;
    {
        store::Connection connection;
        QSqlQuery query(connection.database());
        // Every page in the file itself, none left in the log.
        if (!query.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s))
            return 0;
        query.finish();
        if (!query.exec(u"PRAGMA page_size"_s) || !query.next())
            return 0;
        pageSize = query.value(0).toInt();
        query.finish();
        query.prepare(u"select pageno from dbstat where name = ? and pagetype = 'leaf' order by pageno limit 1 offset ?"_s);
        query.addBindValue(table);
        // N counts from 1: n = 3 skips two leaves, and a table with fewer than three gives no row
        // and so 0.
        query.addBindValue(n - 1);
        if (!query.exec() || !query.next())
            return 0;
        page = query.value(0).toInt();
    }
    // Pages count from 1 too: page 5 of 4096 bytes starts at 4 * 4096 = 16384.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * pageSize))
        return 0;
    file.write(QByteArray(1, '\x7f'));
    return page;
}

} // namespace testing
