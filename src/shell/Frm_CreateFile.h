#pragma once
// The first start without a database file: the office's new file, created there and then with
// its first administrator, as velmora-admin init creates it (store/FirstFile.h), for a person
// who starts the program from the desktop's menu and has no terminal.

#include "ui/Window.h"

class Frm_CreateFile : public ui::Window {
    Q_OBJECT
public:
    // Creates the run's database file (store::databasePath()).
    explicit Frm_CreateFile(QWidget *parent = nullptr);

private:
    void createFile();
    void clearPasswords();
};
