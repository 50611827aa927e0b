#pragma once
// The report data source: one connection, Con, kept from its first use to the end of the run,
// and one command per report layout, named as the layout (Dat_Class, …), whose row set a
// statistics window fills with its own statement.

#include "reports/ReportLayout.h"
#include "reports/RowSource.h"
#include "store/Query.h"

#include <map>
#include <memory>

class QWidget;

namespace reports {

// A named command: a fixed base statement, and the row set of the statement last shown.
struct Command {
    QString name;
    store::Select base;
    std::shared_ptr<QueryRows> rows; // closed (null) until a window opens it

    // The command's content: the base statement until a window replaced it.
    store::Query statement() const;
};

class Dat_Main {
public:
    static Dat_Main &instance();

    // Con, opened on first use; the failure says why the file cannot be opened.
    store::Result<store::Connection *> Con();

    // LAYOUT's command, made on its first use: its base statement selects every row of the
    // layout's table.
    Command &command(const ReportLayout &layout);
    // The command named NAME; nullptr while no report of that name has been used.
    const Command *command(const QString &name) const;

    // Shows LAYOUT's report with statement S: closes its command's row set, opens it with S
    // over Con and shows the preview modally until the user closes it. When the database
    // refused S nothing is shown and the failure carries its reason.
    store::Result<> showReport(const ReportLayout &layout, const store::Query &statement, QWidget *parent);

    // Closes the row sets and Con (at the end of the run).
    void close();

private:
    Dat_Main() = default;

    std::map<QString, Command> m_commands; // by name; a command stays where it was made
    std::unique_ptr<store::Connection> m_con;
    QString m_conPath;
};

} // namespace reports
