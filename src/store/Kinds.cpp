/*
 * Describes the accounts table as data and finds kinds and columns by name, by walking short lists
 * in order and taking the first match.
 */
#include "store/Kinds.h"

using namespace Qt::Literals::StringLiterals;

namespace store {

// Matches letter case exactly, unlike canonicalColumn: "tuser" finds nothing here. The pointer
// refers into this kind's own list, so it must not outlive the kind.
const Column *RecordKind::column(const QString &name) const
{
    for (const Column &candidate : columns) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

QStringList RecordKind::columnNames() const
{
    QStringList names;
    for (const Column &column : columns)
        names << column.name;
    return names;
}

QString canonicalColumn(const QString &name)
{
    for (const RecordKind *kind : kinds::all()) {
        for (const Column &column : kind->columns) {
            if (column.name.compare(name, Qt::CaseInsensitive) == 0)
                return column.name;
        }
    }
    // A name no kind has goes back as it was given.
    return name;
}

namespace kinds {

const RecordKind &accounts()
{
    // One static object, so its address stays the same for the whole run; records() relies on that
    // to leave this kind out by pointer.
    static const RecordKind kind{
        .table = u"Profile"_s,
        .indexStem = u"Profile"_s,
        .columns = {{.name = u"tUser"_s, .required = true},
                    {.name = u"tPassword"_s, .secret = true},
                    {.name = u"Status"_s, .choices = {u"Administrator"_s, u"Users"_s}, .required = true}},
        .key = {u"tUser"_s},
    };
    return kind;
}

QList<const RecordKind *> records()
{
    QList<const RecordKind *> found = all();
    found.removeAll(&accounts());
    return found;
}

const RecordKind *byTable(const QString &table)
{
    for (const RecordKind *kind : all()) {
        if (kind->table == table)
            return kind;
    }
    return nullptr;
}

} // namespace kinds
} // namespace store
