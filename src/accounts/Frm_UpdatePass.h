#pragma once
// Changes the password of any account whose current password the user knows.

#include "ui/Window.h"

class Frm_UpdatePass : public ui::Window {
    Q_OBJECT
public:
    explicit Frm_UpdatePass(QWidget *parent = nullptr);
    // Opened for the account NAME (the sign-in's, after a one-time password): its name stands in
    // the user box, the focus in the old password's.
    Frm_UpdatePass(QWidget *parent, const QString &name);

private:
    void changePassword();
    void clearBoxes();
};
