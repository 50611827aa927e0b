#pragma once
// The payment edit window: shows the payment records the payment query found and changes one.
// A click on a grid row copies it into the fields, as in the payment entry window.

#include "forms/EditForm.h"

class Frm_UpdateStruJF : public forms::EditForm {
    Q_OBJECT
public:
    explicit Frm_UpdateStruJF(QWidget *parent = nullptr);
};
