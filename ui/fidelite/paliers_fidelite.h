#pragma once

#include "fidelite/fidelite_service.h"
#include "domain/monnaie.h"

#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class AvecAttente;
class DialoguePalier;
class LigneCompte;
class SessionController;

// The reward tiers, smallest threshold first, live from the local table: a
// row opens the tier form and its bin deletes the tier, each for holders of
// that right.
class PaliersFidelite : public QWidget
{
public:
    // droits: the user's permission codes.
    PaliersFidelite(SessionController &session, QSet<QString> droits, QWidget *parent = nullptr);
    ~PaliersFidelite() override;

    // Opens the tier form on palier, or on a new tier; saved once confirmed.
    void _form(const std::optional<PalierFideliteLocal> &palier = std::nullopt);

private:
    QWidget *_construire(const Monnaie &monnaie, const QSet<QString> &enAttente);
    LigneCompte *_ligne(const PalierFideliteLocal &palier, const Monnaie &monnaie, bool enAttente);
    bool _enregistrer(DialoguePalier &dialogue, const std::optional<PalierFideliteLocal> &palier,
                      const Monnaie &monnaie);
    QCoro::Task<> _supprimer(QString uuid);

    SessionController &_session;
    QSet<QString> _droits;
    std::vector<PalierFideliteLocal> _paliers;
    AvecAttente *_liste = nullptr;
    FideliteService::Surveillance _surveillance;
};
