#pragma once
// Class entry: adds classes to Class_Table and removes them.

#include "forms/EntryForm.h"

class Frm_AddClass : public forms::EntryForm {
    Q_OBJECT
public:
    explicit Frm_AddClass(QWidget *parent = nullptr);

protected:
    void rowChosen() override;
};
