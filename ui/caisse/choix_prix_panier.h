#pragma once

#include "prix/reglages_prix.h"
#include "data/tables/prix.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class SessionController;

// The strip of the basket where the cashier picks the basket's client and
// sale context, each only when the company's price rules use it; the choice
// is stored for the basket, whose prices follow it. Read when built and after
// each choice made here, not when the choice changes elsewhere.
class ChoixPrixPanier : public QWidget
{
public:
    explicit ChoixPrixPanier(SessionController &session, QWidget *parent = nullptr);

private:
    void _charger();
    void _construire();
    void _choisirContexte();
    void _choisirClient();
    // Runs a step of the strip; a failure shows on a red bar.

    SessionController &_session;
    // None until first read.
    std::optional<ReglagesPrix> _reglages;
    std::vector<ContexteVenteLocal> _contextes;
    // As stored: it may name a context no longer offered.
    std::optional<QString> _contexteUuid;
    std::optional<QString> _nomClient;
    QWidget *_puces = nullptr;
};
