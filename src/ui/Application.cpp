#include "ui/Application.h"

#include "ui/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace ui {

void initialiseApplication()
{
    QCoreApplication::setOrganizationName(u"Velmora"_s);
    QCoreApplication::setApplicationName(u"Velmora"_s);
    installFontSubstitutions();
    QApplication::setWindowIcon(applicationIcon());
}

QIcon applicationIcon()
{
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x2f, 0x5d, 0x8a));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(1, 1, 30, 30, 6, 6);
        painter.setPen(Qt::white);
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, u"V"_s);
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace ui
