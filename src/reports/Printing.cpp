#include "reports/Printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

using namespace Qt::Literals::StringLiterals;

namespace reports {

store::Result<const PrintingModule *> printingModule()
{
    static const PrintingModule *loaded = nullptr;
    if (loaded)
        return loaded;
    // Beside the program (the application folder), where an install puts it, or in the build
    // tree where it was built.
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList places{program.filePath(u"velmora-printing.so"_s),
                       program.filePath(QStringLiteral(VELMORA_PRINTING_FROM_PROGRAM "/velmora-printing.so"))};
#ifdef VELMORA_PRINTING_MODULE
    places << QStringLiteral(VELMORA_PRINTING_MODULE);
#endif
    QString reason = u"velmora-printing.so is not beside the program."_s;
    for (const QString &place : places) {
        if (!QFileInfo::exists(place))
            continue;
        QLibrary library(place);
        using Entry = const PrintingModule *(*)();
        if (auto entry = reinterpret_cast<Entry>(library.resolve("velmoraPrintingModule"))) {
            loaded = entry();
            return loaded; // the module stays loaded for the rest of the run
        }
        reason = library.errorString();
    }
    return store::Failure{u"Printing is not available: %1"_s.arg(reason)};
}

} // namespace reports
