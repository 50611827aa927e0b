#pragma once
// The help window: one fixed rich-text document.

#include "ui/Window.h"

class frm_ShuoMing : public ui::Window {
    Q_OBJECT
public:
    explicit frm_ShuoMing(QWidget *parent = nullptr);
};
