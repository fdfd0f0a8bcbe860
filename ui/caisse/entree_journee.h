#pragma once

#include "caisse/journee_caisse.h"

#include <QWidget>

#include <functional>

class LigneCompte;
class Monnaie;

// One sales day of one store: its padlock, its figures and its difference,
// and, unfolded by a tap, one row per session that opens that session's
// journal.
class EntreeJournee : public QWidget
{
public:
    using OuvrirSession = std::function<void(const QString &sessionUuid)>;

    EntreeJournee(const JourneeCaisse &journee, const Monnaie &monnaie, OuvrirSession ouvrir,
                  QWidget *parent = nullptr);

    LigneCompte *entete() const { return _entete; }
    QWidget *sessions() const { return _sessions; }

private:
    QWidget *_ligneSession(const SessionBrouillard &session, const Monnaie &monnaie);

    OuvrirSession _ouvrir;
    LigneCompte *_entete;
    QWidget *_sessions;
};
