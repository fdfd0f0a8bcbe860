#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;
class SessionController;

// The closing corrections: the workstation's closed sessions on one tab, the
// requests waiting for a decision on the other.
class CorrectionsCloturePage : public QWidget
{
public:
    explicit CorrectionsCloturePage(SessionController &session, QWidget *parent = nullptr);

    QTabBar *onglets() const { return _onglets; }

private:
    QTabBar *_onglets;
    QStackedWidget *_pages;
};
