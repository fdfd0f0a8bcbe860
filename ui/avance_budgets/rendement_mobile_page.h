#pragma once

#include "socle/widgets/page_titree.h"

#include <QDateTime>

#include <functional>

class QPushButton;
class SessionController;

// Turnover, margin, expenses and result of a period as the server computes
// them, in total, by department and by person; the period's two bounds are
// chosen on a calendar, from the first of the month to now at first.
class RendementMobilePage : public PageTitree
{
public:
    using Horloge = std::function<QDateTime()>;

    explicit RendementMobilePage(SessionController &session, Horloge horloge = &QDateTime::currentDateTime,
                                 QWidget *parent = nullptr);

private:
    // Opens the calendar on one bound; a chosen day replaces it.
    void _choisir(bool debut);
    void _placerChiffres();

    SessionController &_session;
    Horloge _horloge;
    QDateTime _debut;
    QDateTime _fin;
    QPushButton *_du;
    QPushButton *_au;
};
