#pragma once
// Results entry: adds examination results to Results_Table and removes them.

#include "forms/EntryForm.h"

class Frm_AddChengJ : public forms::EntryForm {
    Q_OBJECT
public:
    explicit Frm_AddChengJ(QWidget *parent = nullptr);
};
