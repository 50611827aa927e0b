#pragma once
// Every message box of the application goes through message(): one place to show it, and one
// seam through which tests answer it and read back what was shown.

#include <QString>
#include <functional>

class QWidget;

namespace ui {

enum class Buttons { Ok, YesNo, OkCancel };
enum class Icon { None, Exclamation, Question };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultButton = Answer::Ok;
    friend bool operator==(const Message &, const Message &) = default;
};

// Shows a modal message box and returns the button pressed.
Answer message(QWidget *parent, const Message &box);

// Shorthands for the usual boxes. The title defaults to the application title.
void inform(QWidget *parent, const QString &text, const QString &title = {}, Icon icon = Icon::None);
bool askYesNo(QWidget *parent, const QString &text, const QString &title, Icon icon = Icon::None,
              Answer defaultButton = Answer::Yes);
// Tells the user that the database refused or failed, with the database's own reason.
void databaseError(QWidget *parent, const QString &reason);

// Test seam: while set, message() calls this instead of showing a box.
using MessageHook = std::function<Answer(const Message &)>;
void setMessageHook(MessageHook hook);

} // namespace ui
