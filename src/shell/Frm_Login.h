#pragma once
// The sign-in window, the application's first window.

#include "ui/Window.h"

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
    // Counts a failed attempt after the user was told why.
    void fail(const QString &text, QWidget *focus);
    void signIn(const QString &status);

    qint16 m_attempts = 0;
};
