#pragma once
// Adds an account: a user name, a password typed twice and a status.

#include "ui/Window.h"

class Frm_AddUser : public ui::Window {
    Q_OBJECT
public:
    explicit Frm_AddUser(QWidget *parent = nullptr);

private:
    void addAccount();
    void clearBoxes();
};
