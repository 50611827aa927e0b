#pragma once
// The course query window: a category query of up to two conditions, or a semester range;
// opens Frm_UpdateGrean.

#include "forms/QueryForm.h"

class Frm_FindGrean : public forms::QueryForm {
    Q_OBJECT
public:
    explicit Frm_FindGrean(QWidget *parent = nullptr);
};
