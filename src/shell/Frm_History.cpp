/*
 * Lets an administrator search the record history, inspect one entry field by field, and reverse
 * it where that is possible. find() turns the search controls into a query and fills the upper
 * grid; a click there goes to choose(), which reads the entry into m_entry, and showEntry() draws
 * the lower table and enables the buttons from it. bringBack() and undo() act on m_entry and
 * search again after success. m_entry is therefore the state that ties the window together, and it
 * is reset before each new search or choice. The administrator check guards both loading and
 * showing.
 */
#include "shell/Frm_History.h"

#include "forms/EntryForm.h"
#include "shell/HistoryEntry.h"
#include "shell/RecordWindows.h"
#include "store/Connection.h"
#include "store/Module1.h"
#include "ui/Controls.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace history = store::history;

const QString Frm_History::kNotAdministrator = u"Sorry, only an administrator may look at the record history."_s;
const QString Frm_History::kAccountShownOnly =
    u"An account's entry is shown only: its password is never kept in the history, so the account cannot be "
    "brought back or undone here."_s;
const QString Frm_History::kBroughtBack = u"The removed record is back, as it was."_s;
const QString Frm_History::kUndone = u"The change is undone: the record holds its earlier values again."_s;
const QString Frm_History::kRowGone =
    u"This change cannot be undone: no record holds its key any more (it was removed, or its key changed since)."_s;
const QString Frm_History::kSeveralRows =
    u"This change cannot be undone: more than one record holds its key, so nothing was written."_s;
// undo() fills the placeholder with the sentences made by differences().
const QString Frm_History::kChangedSince = u"This change cannot be undone: the record was changed since. %1"_s;

namespace {

const QString kTitle = u"Record history"_s;
const QString kBringBackQuestion = u"Bring the removed record back as it was?"_s;
const QString kUndoQuestion = u"Undo this change and put the earlier values back?"_s;
const QString kTakenFallback = u"A record with this key exists again, so the removed one cannot be brought back."_s;
const QString kChangedMark = u"*"_s;

// The first and last days a range may name when one of its ends is left open.
const QDate kFirstDay{1601, 1, 1};
// One day short of the end of the year on purpose: entriesQuery() adds a day to the upper end,
// which gives 9999-12-31. Starting from 31 December would yield a five-digit year, whose text no
// longer sorts after the others.
const QDate kLastDay{9999, 12, 30};

QStringList kindTables()
{
    QStringList tables{QString()}; // empty: every kind
    for (const store::RecordKind *kind : store::kinds::all())
        tables << kind->table;
    return tables;
}

std::vector<ui::ControlDef> controlTable()
{
    // Returned by value because the items of Combo1 are collected at run time. The entries without
    // a kind are labels; Label5 starts empty and carries the note that showEntry() writes. The
    // lower table is not listed here, as the constructor makes it by hand.
    return {
        {.name = u"Label1"_s, .caption = u"Kind:"_s, .box = {240, 285, 735, 255}},
        {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {1020, 240, 2295, 300}, .items = kindTables()},
        {.name = u"Label2"_s, .caption = u"Key contains:"_s, .box = {3540, 285, 1335, 255}},
        {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {4920, 240, 2055, 300}},
        {.name = u"Label3"_s, .caption = u"Account:"_s, .box = {7200, 285, 915, 255}},
        {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {8160, 240, 2295, 300}},
        {.name = u"Check1"_s, .kind = Kind::CheckBox, .caption = u"From:"_s, .box = {240, 720, 855, 300}},
        {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {1140, 720, 1575, 300}},
        {.name = u"Check2"_s, .kind = Kind::CheckBox, .caption = u"To:"_s, .box = {2940, 720, 735, 300}},
        {.name = u"DTPicker2"_s, .kind = Kind::DatePicker, .box = {3720, 720, 1575, 300}},
        {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Find"_s, .box = {10680, 240, 1695, 420}},
        {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {240, 1200, 12135, 3255}},
        {.name = u"Label4"_s, .caption = u"Before and after (* marks a changed field):"_s, .box = {240, 4560, 6000, 255}},
        {.name = u"Label5"_s, .box = {240, 7740, 6855, 615}},
        {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Bring back"_s, .box = {7200, 7800, 1575, 495}},
        {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Undo"_s, .box = {8940, 7800, 1575, 495}},
        {.name = u"Command4"_s, .kind = Kind::Button, .caption = u"Back"_s, .box = {10800, 7800, 1575, 495}},
    };
}

// The grid's columns: the entry's number, moment, account, kind, action and key (its text).
QStringList listedColumns()
{
    using namespace history::columns;
    // The order of these columns is relied on elsewhere: choose() reads the entry number from
    // column 0, and find() sets the widths by position. When asText() returns an expression
    // instead of the plain column name, the alias gives the result column its usual name back.
    const QString key = history::asText(kRowKey);
    return {kId, kAtLocal, kAccount, kKind, kAction, key == kRowKey ? key : key + u" AS "_s + kRowKey};
}

// The duplicate message of the entry window that adds KIND's rows, read from the kind's own
// windows: the one among its commands that is an entry window of KIND.
QString duplicateMessage(const store::RecordKind &kind)
{
    // Kinds are compared by address, so each kind must be one single object. Windows are built
    // just to be asked for their table and are destroyed at the end of each pass. Several entry
    // windows may share a kind, as the irregularities window shares that of results; the first
    // match in command order then supplies the message.
    for (const reports::KindWindows *windows : recordWindows()) {
        if (windows->kind != &kind)
            continue;
        for (const reports::MenuCommand &command : windows->commands) {
            const std::unique_ptr<ui::Window> window = command.window(nullptr);
            const auto *entry = qobject_cast<const forms::EntryForm *>(window.get());
            if (entry && entry->table().kind == &kind)
                return entry->table().messages.duplicate;
        }
    }
    // Reached when no command of this kind opens an entry window for it.
    return kTakenFallback;
}

// The fields that differ since a change, in plain words.
QString differences(const QList<record_history::Field> &fields)
{
    QStringList parts;
    for (const record_history::Field &field : fields) {
        // Here after is the value the record holds now and before is the value the change had
        // left, so a Grade of 2 since altered to 3 reads: Grade now holds "3", where this change
        // left "2". Passing the three texts in one arg() call keeps a percent sign followed by a
        // digit inside a value from being taken for a placeholder.
        parts << u"%1 now holds \"%2\", where this change left \"%3\"."_s.arg(
            field.column, record_history::shownValue(field.after), record_history::shownValue(field.before));
    }
    return parts.join(u' ');
}

QTableWidgetItem *cell(const QString &text, bool changed, const QString &spoken)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (changed) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    }
    // Bold type and the asterisk are visual only, so a screen reader gets the state or the field
    // name in words through this role. The item has no owner until the caller passes it to
    // setItem(), which takes it over.
    item->setData(Qt::AccessibleTextRole, spoken);
    return item;
}

} // namespace

Frm_History::Frm_History(QWidget *parent)
    : ui::Window(u"Frm_History"_s, kTitle, {12615, 8535}, parent)
{
    const std::vector<ui::ControlDef> table = controlTable();
    ui::buildControls(this, table);
    // Before and after, side by side: the mark, the field, its value before and after.
    auto *fields = new QTableWidget(0, 4, this);
    // fields() finds the table by this name, so the two must agree.
    fields->setObjectName(u"DataGrid2"_s);
    fields->setFont(ui::songFont(ui::kSong105));
    fields->setGeometry(ui::toPixels(ui::Twips{240, 4860, 12135, 2775}));
    fields->setHorizontalHeaderLabels({QString(), u"Field"_s, u"Before"_s, u"After"_s});
    fields->setAccessibleName(u"Before and after"_s);
    fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fields->setSelectionBehavior(QAbstractItemView::SelectRows);
    fields->setTabKeyNavigation(false);
    fields->verticalHeader()->hide();
    fields->verticalHeader()->setDefaultSectionSize(fields->fontMetrics().height() + 6);
    fields->horizontalHeader()->setStretchLastSection(true);
    fields->setColumnWidth(0, 24);
    fields->setColumnWidth(1, 160);
    fields->setColumnWidth(2, 330);
    // The table is created after the other controls and would otherwise come last in the Tab
    // order; these two calls place it between the grid and the Bring back button.
    QWidget::setTabOrder(grid(), fields);
    QWidget::setTabOrder(fields, control(u"Command2"_s));
    // Today is only a starting value: a picker's date enters the query only when the check box
    // beside it is ticked.
    control<ui::DatePicker>(u"DTPicker1"_s)->setDate(QDate::currentDate());
    control<ui::DatePicker>(u"DTPicker2"_s)->setDate(QDate::currentDate());
    control<QPushButton>(u"Command2"_s)->setEnabled(false);
    control<QPushButton>(u"Command3"_s)->setEnabled(false);
    control<QLabel>(u"Label5"_s)->setWordWrap(true);

    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &Frm_History::find);
    connect(control<QPushButton>(u"Command2"_s), &QPushButton::clicked, this, &Frm_History::bringBack);
    connect(control<QPushButton>(u"Command3"_s), &QPushButton::clicked, this, &Frm_History::undo);
    connect(control<QPushButton>(u"Command4"_s), &QPushButton::clicked, this, &QDialog::close);
    connect(grid(), &ui::Grid::rowClicked, this, &Frm_History::choose);
    // Nothing of the history is read for an account that may not see it.
    if (!mayOpen())
        return;
    // The accounts come first because find() reads the account box; fillAccounts() leaves that box
    // blank, so the first search is not narrowed by account.
    fillAccounts();
    find();
}

// The flag is read afresh at each call, so a window built under one account is judged again when
// it is shown.
bool Frm_History::mayOpen() const { return Module1::AdminFlag == 1; }

int Frm_History::exec()
{
    // Checked here as well as in setVisible(): refusing only to show the dialog would leave a
    // modal call waiting on a window nobody can see or close. The caller receives Rejected, as
    // from a cancelled dialog.
    if (!mayOpen()) {
        ui::inform(parentWidget(), kNotAdministrator, kTitle, ui::Icon::Exclamation);
        return Rejected;
    }
    return ui::Window::exec();
}

void Frm_History::setVisible(bool visible)
{
    // Covers the ways of showing the window that do not pass through exec(), such as show().
    // Hiding is let through without a check.
    if (visible && !mayOpen()) {
        ui::inform(parentWidget(), kNotAdministrator, kTitle, ui::Icon::Exclamation);
        return;
    }
    ui::Window::setVisible(visible);
}

ui::Grid *Frm_History::grid() const { return control<ui::Grid>(u"DataGrid1"_s); }
QTableWidget *Frm_History::fields() const { return control<QTableWidget>(u"DataGrid2"_s); }

// An empty or blank control adds no test, so an untouched form lists all entries. Key and account
// values are trimmed before use, so stray spaces around them do not spoil a match.
store::Query Frm_History::entriesQuery() const
{
    using namespace history::columns;
    store::Filter filter;
    if (const QString kind = ui::textOf(control(u"Combo1"_s)).trimmed(); !kind.isEmpty())
        filter.tests << store::Test::equals(kKind, kind);
    if (const QString key = ui::textOf(control(u"Text1"_s)); !key.trimmed().isEmpty())
        filter.tests << store::Test::contains(history::asText(kRowKey), key.trimmed());
    if (const QString account = ui::textOf(control(u"Combo2"_s)).trimmed(); !account.isEmpty())
        filter.tests << store::Test::equals(kAccount, account);
    const bool from = control<QCheckBox>(u"Check1"_s)->isChecked();
    const bool to = control<QCheckBox>(u"Check2"_s)->isChecked();
    if (from || to) {
        // The local moment's text starts with its day, so a day range is a text range: up to the
        // day after the last, which no moment's text equals ("2024-05-04T..." sorts after it).
        const QDate first = from ? control<ui::DatePicker>(u"DTPicker1"_s)->date() : kFirstDay;
        const QDate last = to ? control<ui::DatePicker>(u"DTPicker2"_s)->date() : kLastDay;
        // With From at 2024-05-03 and To at 2024-05-04, the bounds are 2024-05-03 and 2024-05-05,
        // and a moment late on 4 May still sorts below the upper one. Without the added day, the
        // whole of the last day would drop out.
        filter.tests << store::Test::inRange(kAtLocal, first, last.addDays(1));
    }
    // Descending by number puts the highest entry number at the top.
    return store::Select{history::kTable, listedColumns(), filter, kId + u" desc"_s};
}

void Frm_History::find()
{
    // Done before the query runs, so even a failed search leaves no earlier entry on display and
    // no button enabled for a row that may no longer be listed.
    m_entry.reset();
    showEntry();
    if (const auto shown = grid()->run(entriesQuery()); !shown) {
        ui::databaseError(this, shown.reason());
        return;
    }
    // Wide enough for a moment, an account and a kind's table; the key takes the rest.
    const int widths[] = {60, 205, 150, 130, 70};
    // Five widths for six columns: the last, the key, is stretched below. A column added to
    // listedColumns() shifts these positions.
    for (int column = 0; column < int(std::size(widths)); ++column)
        grid()->setColumnWidth(column, widths[column]);
    grid()->horizontalHeader()->setStretchLastSection(true);
}

// The accounts that wrote entries, each found by one step along the account index, so the list
// costs the few accounts there are, not the entries.
void Frm_History::fillAccounts()
{
    using namespace history::columns;
    store::Connection connection;
    if (!connection.opened())
        return; // the grid says why
    // For entries by a, a and b, the seed gives a, the next step gives the smallest name above a,
    // which is b, and the one after that gives null. The inner test stops the recursion at that
    // null and the outer one drops it from the result. On an empty table the seed is already null,
    // so no name is listed.
    const QString sql =
        u"with recursive seen(name) as (select min(%1) from %2 union all select (select min(%1) from %2 where %1 > "
        "seen.name) from seen where seen.name is not null) select name from seen where name is not null"_s.arg(
            kAccount, history::kTable);
    const auto rows = connection.select({sql, {}});
    // Failure here costs only the list of suggestions; the account box is left unfilled and the
    // search still runs.
    if (!rows)
        return;
    auto *accounts = control<QComboBox>(u"Combo2"_s);
    accounts->addItem(QString()); // every account
    for (const QVariantList &row : rows->rows)
        accounts->addItem(row.value(0).toString());
    // Clears both the selection and the edit text, because adding the first item to an empty combo
    // box selects it.
    accounts->setCurrentIndex(-1);
    accounts->setEditText({});
}

void Frm_History::choose(int row)
{
    bool ok = false;
    // An empty or non-numeric first cell sets ok to false, and the click then simply clears the
    // details.
    const qint64 id = grid()->value(row, 0).toLongLong(&ok);
    m_entry.reset();
    if (ok) {
        // The entry is read from the database by its number, since the grid holds only six columns
        // and not the values before and after. As m_entry was reset above, a failed read cannot
        // leave the previous entry in place for Bring back or Undo to act on.
        const auto entry = record_history::entryOf(id);
        if (!entry)
            ui::databaseError(this, entry.reason());
        else
            m_entry = *entry;
    }
    showEntry();
}

void Frm_History::showEntry()
{
    QTableWidget *table = fields();
    table->setRowCount(0);
    auto *note = control<QLabel>(u"Label5"_s);
    note->clear();
    // With no entry the answer is None, which disables both buttons. At most one of them can be
    // enabled, as restoreOf() returns a single value.
    const record_history::Restore restore = m_entry ? record_history::restoreOf(*m_entry) : record_history::Restore::None;
    control<QPushButton>(u"Command2"_s)->setEnabled(restore == record_history::Restore::BringBack);
    control<QPushButton>(u"Command3"_s)->setEnabled(restore == record_history::Restore::Undo);
    if (!m_entry)
        return;
    // byTable() yields null for a table it does not know, which is why kind is tested before it is
    // dereferenced further down. An account entry gets its note and then goes on to the field
    // table like other records.
    const store::RecordKind *kind = store::kinds::byTable(m_entry->kind);
    if (kind == &store::kinds::accounts())
        note->setText(kAccountShownOnly);
    const auto action = history::actionNamed(m_entry->action);
    if (!kind || action == history::Action::Start || action == history::Action::Move) {
        // A marker of the table's history: what it says is its whole text.
        note->setText(u"%1 %2: %3"_s.arg(m_entry->kind, m_entry->action, m_entry->after));
        return;
    }
    const auto shown = record_history::fieldsOf(*kind, *m_entry);
    if (!shown) {
        ui::databaseError(this, shown.reason());
        return;
    }
    // The rows must exist before setItem() can place cells in them.
    table->setRowCount(int(shown->size()));
    for (int row = 0; row < shown->size(); ++row) {
        const record_history::Field &field = shown->at(row);
        const QString before = record_history::shownValue(field.before);
        const QString after = record_history::shownValue(field.after);
        const QString state = field.changed ? u"changed"_s : u"unchanged"_s;
        table->setItem(row, 0, cell(field.changed ? kChangedMark : QString(), field.changed, state));
        // The spoken text carries what the column layout tells the eye: for a changed Grade it is
        // "Grade, changed" here and "Grade before: 2" in the third column.
        table->setItem(row, 1, cell(field.column, field.changed, u"%1, %2"_s.arg(field.column, state)));
        table->setItem(row, 2, cell(before, field.changed, u"%1 before: %2"_s.arg(field.column, before)));
        table->setItem(row, 3, cell(after, field.changed, u"%1 after: %2"_s.arg(field.column, after)));
    }
    // The first changed field in view.
    for (int row = 0; row < shown->size(); ++row) {
        // If no field changed, the loop ends without selecting anything and the view stays at the
        // top.
        if (shown->at(row).changed) {
            table->setCurrentCell(row, 1);
            table->scrollToItem(table->item(row, 1), QAbstractItemView::PositionAtCenter);
            break;
        }
    }
}

void Frm_History::bringBack()
{
    // Tested again although the button is disabled in other cases, because the lines below
    // dereference m_entry. The lookup that follows also depends on it: restoreOf() must offer
    // BringBack only for a kind that byTable() knows.
    if (!m_entry || record_history::restoreOf(*m_entry) != record_history::Restore::BringBack)
        return;
    const store::RecordKind &kind = *store::kinds::byTable(m_entry->kind);
    if (!ui::askYesNo(this, kBringBackQuestion, kTitle, ui::Icon::Question))
        return;
    const auto restored = record_history::bringBack(kind, *m_entry);
    // Two levels of failure: this one means the operation itself failed and gives a reason, while
    // the outcome below means it ran but was refused because the key is in use.
    if (!restored) {
        ui::databaseError(this, restored.reason());
        return;
    }
    // The person sees the same message as when adding a duplicate by hand. The entry stays
    // selected, so the attempt can be repeated once the other record is gone.
    if (restored->outcome == record_history::Restored::Outcome::KeyTaken) {
        ui::inform(this, duplicateMessage(kind));
        return;
    }
    ui::inform(this, kBroughtBack, kTitle);
    // Lists the history afresh and drops m_entry, which disables the button, so the same entry
    // cannot be brought back twice by a second click.
    find();
}

void Frm_History::undo()
{
    // Same guard as in bringBack(), for the other kind of restore: an entry offers one or the
    // other, not both.
    if (!m_entry || record_history::restoreOf(*m_entry) != record_history::Restore::Undo)
        return;
    const store::RecordKind &kind = *store::kinds::byTable(m_entry->kind);
    if (!ui::askYesNo(this, kUndoQuestion, kTitle, ui::Icon::Question))
        return;
    const auto restored = record_history::undo(kind, *m_entry);
    if (!restored) {
        ui::databaseError(this, restored.reason());
        return;
    }
    using Outcome = record_history::Restored::Outcome;
    // Each case returns, and there is no default, so a compiler that checks enum switches can
    // point out an outcome added later.
    switch (restored->outcome) {
    case Outcome::Done:
        ui::inform(this, kUndone, kTitle);
        // Only a completed undo searches again; the refusals keep the entry and its field table on
        // screen, so their message can be compared with it.
        find();
        return;
    case Outcome::ChangedSince: ui::inform(this, kChangedSince.arg(differences(restored->changedSince)), kTitle); return;
    case Outcome::NoRow: ui::inform(this, kRowGone, kTitle); return;
    case Outcome::SeveralRows: ui::inform(this, kSeveralRows, kTitle); return;
    case Outcome::KeyTaken: return;
    }
}
