#pragma once
// The student-file query window: a category query of up to two conditions, or a time query
// over a date column; opens Frm_UpdateDangA.

#include "forms/QueryForm.h"

class Frm_FindDangA : public forms::QueryForm {
    Q_OBJECT
public:
    explicit Frm_FindDangA(QWidget *parent = nullptr);
};
