#include "shell/frm_ShuoMing.h"

#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QLocale>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

frm_ShuoMing::frm_ShuoMing(QWidget *parent)
    : ui::Window(u"frm_ShuoMing"_s, u"Help"_s, {9210, 6390}, parent)
{
    auto *text = new QTextEdit(this);
    text->setObjectName(u"RichTextBox1"_s);
    text->setGeometry(ui::toPixels(ui::Twips{0, 0, 9255, 6375}));
    text->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Nothing typed here would be kept, so the document is for reading only.
    text->setReadOnly(true);

    // The document names its face as it was written, "宋体"; the substitution draws it in the
    // Song-style face installed.
    QFont song = ui::songFont({14.5, false});
    song.setFamily(u"宋体"_s);
    text->document()->setDefaultFont(song);
    QTextCharFormat format;
    format.setFont(song);
    QTextCursor cursor(text->document());
    cursor.setCharFormat(format);
    cursor.insertText(u"Papers Show"_s, format);
}
