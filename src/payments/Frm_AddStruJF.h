#pragma once
// Payment entry: records what a student of a class owes and has paid for a semester in
// Paying_Table, and removes such records.

#include "forms/EntryForm.h"

class Frm_AddStruJF : public forms::EntryForm {
    Q_OBJECT
public:
    explicit Frm_AddStruJF(QWidget *parent = nullptr);
};
