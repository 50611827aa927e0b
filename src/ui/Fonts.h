#pragma once
// The windows' fonts: "宋体" (a Song face) at the sizes the layouts give.

#include <QFont>

namespace ui {

struct FontStyle {
    double points = 10.5;
    bool bold = false;
    friend bool operator==(const FontStyle &, const FontStyle &) = default;
};

inline constexpr FontStyle kSong105{10.5, false};
inline constexpr FontStyle kSong12{12.0, false};
inline constexpr FontStyle kSong9{9.0, false};

// The first Song-style face installed, named directly (see installFontSubstitutions).
QFont songFont(FontStyle style = kSong105);

// Maps "宋体" and "SimSun" to the Song-style faces installed here (fontconfig would pick DejaVu).
void installFontSubstitutions();

} // namespace ui
