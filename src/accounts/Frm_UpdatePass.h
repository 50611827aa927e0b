#pragma once
// Changes the password of any account whose current password the user knows.

#include "ui/Window.h"

class Frm_UpdatePass : public ui::Window {
    Q_OBJECT
public:
    explicit Frm_UpdatePass(QWidget *parent = nullptr);

private:
    void changePassword();
    void clearBoxes();
};
