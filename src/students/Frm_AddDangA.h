#pragma once
// Student file entry: adds student files to Student_records and removes them.

#include "forms/EntryForm.h"

class Frm_AddDangA : public forms::EntryForm {
    Q_OBJECT
public:
    explicit Frm_AddDangA(QWidget *parent = nullptr);
};
