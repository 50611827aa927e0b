#include "reports/Dat_Main.h"

#include "reports/ReportPreview.h"
#include "store/Engine.h"
#include "ui/Window.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace reports {

store::Query Command::statement() const { return rows ? rows->query() : store::Query(base); }

Dat_Main &Dat_Main::instance()
{
    static Dat_Main *source = [] {
        auto *made = new Dat_Main;
        // The connection goes while the database driver is still there.
        qAddPostRoutine([] { Dat_Main::instance().close(); });
        return made;
    }();
    return *source;
}

Command &Dat_Main::command(const ReportLayout &layout)
{
    auto found = m_commands.find(layout.name);
    if (found == m_commands.end())
        found = m_commands.emplace(layout.name, Command{layout.name, store::Select{.table = layout.kind->table}, {}}).first;
    return found->second;
}

const Command *Dat_Main::command(const QString &name) const
{
    const auto found = m_commands.find(name);
    return found == m_commands.end() ? nullptr : &found->second;
}

store::Result<store::Connection *> Dat_Main::Con()
{
    // The run's database is set once at start-up; should it point elsewhere (a test's fresh
    // file), Con follows it. A file that could not be opened, or a server connection that was
    // lost, is opened again on the next use.
    if (m_con && (!m_con->isOpen() || m_conPath != store::connectionTarget()))
        close();
    if (!m_con) {
        m_conPath = store::connectionTarget();
        // Its own, kept as long as Dat_Main: the report rows it hands out outlive any click.
        m_con = std::make_unique<store::Connection>(store::Connection::Sharing::Own);
    } else {
        m_con->reopen();
    }
    if (!m_con->isOpen())
        return store::Failure{m_con->opened().reason()};
    return m_con.get();
}

store::Result<> Dat_Main::showReport(const ReportLayout &layout, const store::Query &statement, QWidget *parent)
{
    Command &target = command(layout);
    target.rows.reset();
    const auto con = Con();
    if (!con)
        return store::Failure{con.reason()};
    auto rows = std::make_shared<QueryRows>((*con)->database(), statement);
    const auto opened = rows->open();
    target.rows = rows;
    if (!opened)
        return opened;
    {
        ReportPreview preview(layout, rows, parent);
        ui::showModal(preview);
    }
    // The rows stay the command's; no read of them is held open on the file.
    return {};
}

void Dat_Main::close()
{
    for (auto &[name, command] : m_commands)
        command.rows.reset();
    m_con.reset();
}

} // namespace reports
