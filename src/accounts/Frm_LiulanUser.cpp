/*
 * Builds a dialog of one grid and a Back button and fills the grid with a single query while the
 * window is being constructed. If the query fails, the reason is reported and construction still
 * finishes, leaving Back as the way out.
 */
#include "accounts/Frm_LiulanUser.h"

#include "ui/Controls.h"
#include "ui/Grid.h"
#include "ui/Messages.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

std::span<const ui::ControlDef> controlTable()
{
    // The returned span only points at this array, so the array must outlive the call; hence the
    // static.
    static const ui::ControlDef table[] = {
        {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 480, 4095, 3135}},
        {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Back"_s, .box = {1560, 3960, 1215, 495}},
    };
    return table;
}

} // namespace

Frm_LiulanUser::Frm_LiulanUser(QWidget *parent)
    : ui::Window(u"Frm_LiulanUser"_s, u"Browser users"_s, {4395, 4695}, parent)
{
    ui::buildControls(this, controlTable());
    // The two columns the grid shows, and no more: the password hash never leaves the table.
    auto *grid = control<ui::Grid>(u"DataGrid1"_s);
    if (const auto shown = grid->run({u"select tUser, Status from Profile order by tUser"_s, {}}); !shown)
        ui::databaseError(this, shown.reason());
    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &QDialog::close);
}
