#pragma once
// The windows' fonts: "宋体" (a Song face) at the sizes the layouts give.

#include <QFont>

namespace ui {

struct FontSpec {
    double points = 10.5;
    bool bold = false;
    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

inline constexpr FontSpec kSong105{10.5, false};
inline constexpr FontSpec kSong12{12.0, false};
inline constexpr FontSpec kSong9{9.0, false};

QFont songFont(FontSpec spec = kSong105);

// Maps "宋体" and "SimSun" to the Song-style faces installed here (fontconfig would pick DejaVu).
void installFontSubstitutions();

} // namespace ui
