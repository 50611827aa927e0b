#pragma once
// The results edit window: shows the results the query found and overwrites one result.

#include "forms/EditForm.h"

class Frm_UpdateChengJ : public forms::EditForm {
    Q_OBJECT
public:
    explicit Frm_UpdateChengJ(QWidget *parent = nullptr);
};
