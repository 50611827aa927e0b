#pragma once
// A status bar with three panels: a fixed text, today's date and the time, kept current.

#include <QStatusBar>

class QLabel;

namespace ui {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    // Panel widths in twips.
    StatusBar(const QString &text, int textTwips, int dateTwips, int timeTwips, QWidget *parent = nullptr);

private:
    void refresh();
    QLabel *m_panels[3];
};

} // namespace ui
