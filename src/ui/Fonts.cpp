#include "ui/Fonts.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace ui {

QFont songFont(FontStyle style)
{
    QFont font(u"宋体"_s);
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    return font;
}

void installFontSubstitutions()
{
    const QStringList songFaces{u"AR PL SungtiL GB"_s, u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s,
                                u"Noto Sans CJK SC"_s, u"WenQuanYi Zen Hei"_s};
    QFont::insertSubstitutions(u"宋体"_s, songFaces);
    QFont::insertSubstitutions(u"SimSun"_s, songFaces);
}

} // namespace ui
