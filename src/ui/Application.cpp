#include "ui/Application.h"

#include "ui/AccessibleCombo.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QIconEngine>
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

// The application's icon, drawn at whatever size it is asked for, and only then: a window
// system that shows no icons never pays for drawing it.
class DrawnIcon : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 32.0, rect.height() / 32.0);
        painter->setBrush(QColor(0x2f, 0x5d, 0x8a));
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(1, 1, 30, 30, 6, 6);
        // A white "V" drawn as two strokes: no font is needed to make the icon.
        painter->setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF stroke[] = {{9, 8}, {16, 24}, {23, 8}};
        painter->drawPolyline(stroke, 3);
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        return pixmap;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(32, 32)}; }
    QIconEngine *clone() const override { return new DrawnIcon; }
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
    static const QIcon icon(new DrawnIcon);
    return icon;
}

} // namespace ui
