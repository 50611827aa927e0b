#pragma once
// The class edit window: shows the classes the class query found and changes one class.

#include "forms/EditForm.h"

class Frm_UpdateClass : public forms::EditForm {
    Q_OBJECT
public:
    explicit Frm_UpdateClass(QWidget *parent = nullptr);
};
