#include "ui/Application.h"

#include "ui/AccessibleCombo.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>

using namespace Qt::Literals::StringLiterals;

namespace ui {
namespace {

// The platform style, except that a password box shows "*" for every character.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void initialiseApplication()
{
    QCoreApplication::setOrganizationName(u"Velmora"_s);
    QCoreApplication::setApplicationName(u"Velmora"_s);
    installFontSubstitutions();
    QApplication::setWindowIcon(applicationIcon());
    QApplication::setStyle(new StarPasswordStyle);
    installAccessibleCombo();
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
        // A white "V" drawn as two strokes: no font is needed to make the icon.
        QPen pen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        const QPointF stroke[] = {{9, 8}, {16, 24}, {23, 8}};
        painter.drawPolyline(stroke, 3);
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace ui
