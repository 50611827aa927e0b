#pragma once
// Curriculum entry: adds the courses a class of a major takes in a semester to
// Curriculum_Table, and removes them.

#include "forms/EntryForm.h"

class Frm_SheZGrean : public forms::EntryForm {
    Q_OBJECT
public:
    explicit Frm_SheZGrean(QWidget *parent = nullptr);
};
