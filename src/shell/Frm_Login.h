#pragma once
// The sign-in window, the application's first window.

#include "ui/Window.h"

#include <initializer_list>

class QLineEdit;

class Frm_Login : public ui::Window {
    Q_OBJECT
public:
    explicit Frm_Login(QWidget *parent = nullptr);

    // Failed attempts since the window was loaded.
    qint16 attempts() const { return m_attempts; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void login();
    void exit();
    // Tells the user why, puts the focus in FOCUS, empties CLEARED and counts a failed attempt.
    void fail(const QString &text, QWidget *focus, std::initializer_list<QLineEdit *> cleared = {});
    void signIn(const QString &status);
    // After a sign-in with a one-time password: the change-password window, opened for NAME;
    // whether a password of the person's own was chosen there.
    bool chooseNewPassword(const QString &name);

    qint16 m_attempts = 0;
};
