#pragma once
// Lists every account with its status, in user-name order; never a password.

#include "ui/Window.h"

class Frm_LiulanUser : public ui::Window {
    Q_OBJECT
public:
    explicit Frm_LiulanUser(QWidget *parent = nullptr);
};
