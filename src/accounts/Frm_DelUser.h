#pragma once
// Lists the accounts and removes the one chosen.

#include "ui/Window.h"

class Frm_DelUser : public ui::Window {
    Q_OBJECT
public:
    explicit Frm_DelUser(QWidget *parent = nullptr);

private:
    void removeChosen();
};
