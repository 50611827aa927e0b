#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace ui {
namespace {

const QStringList &songFaces()
{
    static const QStringList faces{u"AR PL SungtiL GB"_s, u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s,
                                   u"Noto Sans CJK SC"_s, u"WenQuanYi Zen Hei"_s};
    return faces;
}

// The face "宋体" stands for here, looked up once: the first Song-style face installed. Named
// directly, it is found at once; the name "宋体" would first be put to fontconfig as an alias,
// which costs the sign-in window a good part of its start-up. The faces are looked for among
// the installed families as they are named (QFontDatabase::hasFamily would put each name to
// fontconfig as an alias first).
const QString &songFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString &face : songFaces()) {
            if (installed.contains(face, Qt::CaseInsensitive))
                return face;
        }
        return u"宋体"_s;
    }();
    return family;
}

} // namespace

QFont songFont(FontStyle style)
{
    QFont font(songFamily());
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    return font;
}

void installFontSubstitutions()
{
    QFont::insertSubstitutions(u"宋体"_s, songFaces());
    QFont::insertSubstitutions(u"SimSun"_s, songFaces());
}

// QGuiApplication's own setter: QApplication's would also send every widget an event and
// forget the fonts the platform gives menus, message boxes and the like.
ApplicationFontWhileMaking::ApplicationFontWhileMaking(const QFont &font)
    : m_saved(QGuiApplication::font())
{
    QGuiApplication::setFont(font);
}

ApplicationFontWhileMaking::~ApplicationFontWhileMaking() { QGuiApplication::setFont(m_saved); }

} // namespace ui
