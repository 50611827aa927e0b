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

Dat_Main::Dat_Main()
    : Dat_Class{u"Dat_Class"_s, {.table = u"Class_Table"_s}, {}}
    , Dat_Strudent{u"Dat_Strudent"_s, {.table = u"Student_records"_s}, {}}
    , Dat_Grean{u"Dat_Grean"_s, {.table = u"Curriculum_Table"_s}, {}}
    , Dat_JiaoF{u"Dat_JiaoF"_s, {.table = u"Paying_Table"_s}, {}}
    , Dat_ChengJ{u"Dat_ChengJ"_s, {.table = u"Results_Table"_s}, {}}
{
}

Command &Dat_Main::command(Report report)
{
    switch (report) {
    case Report::Dat_Class: return Dat_Class;
    case Report::Dat_Strudent: return Dat_Strudent;
    case Report::Dat_Grean: return Dat_Grean;
    case Report::Dat_JiaoF: return Dat_JiaoF;
    case Report::Dat_ChengJ: return Dat_ChengJ;
    }
    return Dat_Class;
}

store::Result<store::Connection *> Dat_Main::Con()
{
    // The run's database is set once at start-up; should it point elsewhere (a test's fresh
    // file), Con follows it. A file that could not be opened is tried again on the next use.
    if (m_con && (!m_con->isOpen() || m_conPath != store::connectionTarget()))
        close();
    if (!m_con) {
        m_conPath = store::connectionTarget();
        // Its own, kept as long as Dat_Main: the report rows it hands out outlive any click.
        m_con = std::make_unique<store::Connection>(store::Connection::Sharing::Own);
    }
    if (!m_con->isOpen())
        return store::Failure{m_con->opened().reason()};
    return m_con.get();
}

store::Result<> Dat_Main::showReport(Report report, const store::Query &statement, QWidget *parent)
{
    Command &target = command(report);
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
        ReportPreview preview(layoutOf(report), rows, parent);
        ui::showModal(preview);
    }
    // The rows stay the command's; no read of them is held open on the file.
    return {};
}

void Dat_Main::close()
{
    for (const Report report : kAllReports)
        command(report).rows.reset();
    m_con.reset();
}

} // namespace reports
