// Prints the entry and query windows that the main window's menus open, one JSON object a line,
// for the keyboard-only desktop check (scripts/desktop-check.py): the keys that open each from
// the menu bar, its caption, its table, and for a query window the caption of its edit window.
// Argument: a database file (the windows read their grids when they are made).

#include "forms/EntryForm.h"
#include "forms/QueryForm.h"
#include "shell/MenuCommands.h"
#include "store/Database.h"
#include "ui/Window.h"

#include <QApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The access key of a caption such as "Increasing class(&W)", as xdotool names it ("w").
QString accessKey(const QString &caption)
{
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora-window-list DATABASE\n");
        return 64;
    }
    store::setDatabasePath(QString::fromLocal8Bit(argv[1]));
    QHash<QString, QString> captions;
    for (const MenuEntry &entry : menuTree())
        captions.insert(entry.name, entry.caption);
    for (const MenuEntry &entry : menuTree()) {
        const QString top = captions.value(entry.parent);
        if (!entry.window || entry.parent.isEmpty() || top.isEmpty())
            continue;
        const QJsonArray keys{u"alt+"_s + accessKey(top), accessKey(entry.caption)};
        const std::unique_ptr<ui::Window> window = entry.window(nullptr);
        QJsonObject line{{u"keys"_s, keys}, {u"caption"_s, window->windowTitle()}};
        if (const auto *entryForm = qobject_cast<const forms::EntryForm *>(window.get())) {
            line.insert(u"family"_s, u"entry"_s);
            line.insert(u"table"_s, entryForm->table().kind->table);
        } else if (const auto *queryForm = qobject_cast<const forms::QueryForm *>(window.get())) {
            const std::unique_ptr<ui::Window> edit = queryForm->table().editWindow(nullptr);
            line.insert(u"family"_s, u"query"_s);
            line.insert(u"table"_s, queryForm->table().kind->table);
            line.insert(u"edit"_s, edit->windowTitle());
        } else {
            continue;
        }
        std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    }
    return 0;
}
