#pragma once
// The results query window: a category query of up to two equality conditions, or a time query
// over Semester or ExaminationTime; opens Frm_UpdateChengJ.

#include "forms/QueryForm.h"

class Frm_FindChengJ : public forms::QueryForm {
    Q_OBJECT
public:
    explicit Frm_FindChengJ(QWidget *parent = nullptr);
};
