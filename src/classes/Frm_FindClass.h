#pragma once
// The class query window: up to two conditions on Class_Table; opens Frm_UpdateClass.

#include "forms/QueryForm.h"

class Frm_FindClass : public forms::QueryForm {
    Q_OBJECT
public:
    explicit Frm_FindClass(QWidget *parent = nullptr);
};
