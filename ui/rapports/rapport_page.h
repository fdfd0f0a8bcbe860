#pragma once

#include "rapports/catalogue_rapports.h"

#include <QWidget>

class PageTitree;
class SessionController;

// The one screen of every report of the catalogue: its period or year, its
// figures as tiles, lines and bars, its text and its printable document.
class RapportPage : public QWidget
{
    Q_OBJECT

public:
    RapportPage(SessionController &session, const EntreeRapport &entree, QWidget *parent = nullptr);

    const EntreeRapport &entree() const { return _entree; }

private:
    SessionController &_session;
    EntreeRapport _entree;
    PageTitree *_page;
};
