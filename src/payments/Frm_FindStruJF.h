#pragma once
// The payment query window: a category query of up to two conditions; opens Frm_UpdateStruJF.

#include "forms/QueryForm.h"

class Frm_FindStruJF : public forms::QueryForm {
    Q_OBJECT
public:
    explicit Frm_FindStruJF(QWidget *parent = nullptr);
};
