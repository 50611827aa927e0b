#pragma once
// Payment records for the payment tests, and typing them into a payment window's fields.

#include "support/Fixture.h"
#include "ui/Window.h"

#include <QList>
#include <QStringList>

namespace paymentfixture {

// The columns of Paying_Table in order, and the fields bound to them in the entry and edit
// windows (the two dates are the pickers).
extern const QStringList kColumns;
extern const QStringList kFields;

// Three records: two of class 2004, and student 3001 again in class 2005.
extern const QStringList kAnn;
extern const QStringList kBob;
extern const QStringList kAnnLi;

void addPayments(testing::TestDatabase &db, const QList<QStringList> &rows = {kAnn, kBob, kAnnLi});
// Every payment record, ordered by class and student number.
QList<QStringList> records(testing::TestDatabase &db);

// Types VALUES into the fields in column order; a picker takes yyyy-MM-dd, and an empty
// value leaves its field as it is.
void typePayment(ui::Window &window, const QStringList &values);
// What the fields show, in column order.
QStringList fieldTexts(const ui::Window &window);

} // namespace paymentfixture
