/*
 * Lays out three sunken panels and rewrites the last two from the system clock. The constructor
 * sizes the panels, calls refresh() once so that date and time are not blank at first, then has a
 * timer repeat it each second.
 */
#include "ui/StatusBar.h"

#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace ui {

StatusBar::StatusBar(const QString &text, int textTwips, int dateTwips, int timeTwips, QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(u"StatusBar1"_s);
    setSizeGripEnabled(false);
    setFixedHeight(toPixels(375));
    const int widths[3] = {textTwips, dateTwips, timeTwips};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(u"Panel%1"_s.arg(i + 1));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_panels[i]->setFixedWidth(toPixels(widths[i]));
        m_panels[i]->setFont(songFont());
        addWidget(m_panels[i]);
    }
    m_panels[0]->setText(text);
    refresh();
    // The bar owns the timer, so the ticking ends with the bar.
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &StatusBar::refresh);
    clock->start(1000);
}

void StatusBar::refresh()
{
    // One reading serves both panels, so they agree across midnight.
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[1]->setText(now.toString(u"yyyy-MM-dd"_s));
    m_panels[2]->setText(now.toString(u"HH:mm:ss"_s));
}

} // namespace ui
