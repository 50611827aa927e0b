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

// While it lives, the application's font is the one given. Qt lays a new text box's first,
// empty text out in the application's font before the box takes its own, which loads that
// face; a window made under this guard in its controls' face loads no other. Widgets already
// made are not told and keep their fonts.
class ApplicationFontWhileMaking {
public:
    explicit ApplicationFontWhileMaking(const QFont &font);
    ~ApplicationFontWhileMaking();
    ApplicationFontWhileMaking(const ApplicationFontWhileMaking &) = delete;
    ApplicationFontWhileMaking &operator=(const ApplicationFontWhileMaking &) = delete;

private:
    QFont m_saved;
};

} // namespace ui
