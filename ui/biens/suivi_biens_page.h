#pragma once

#include "data/tables/biens_interventions.h"
#include "domain/monnaie.h"
#include "ui/biens/contexte_bien.h"
#include "ui/listes/page_liste.h"

#include <QSet>

#include <optional>
#include <vector>

class QButtonGroup;
class SessionController;

// The follow-up of every property or of one: maintenance, expenses and
// visits, latest first, filtered by kind, with the total of their costs and
// each line's status changes and deletion.
class SuiviBiensPage : public PageListe
{
public:
    explicit SuiviBiensPage(SessionController &session, std::optional<QString> bienUuid = std::nullopt,
                            QWidget *parent = nullptr);

private:
    QWidget *_filtres();
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);
    QWidget *_ligne(const InterventionBienLocale &ligne, bool enAttente);
    QWidget *_actions(const InterventionBienLocale &ligne);
    QCoro::Task<> _changerStatut(InterventionBienLocale ligne, QString statut);
    QCoro::Task<> _supprimer(QString uuid);
    QCoro::Task<> _nouvelle();

    SessionController &_session;
    std::optional<QString> _bienUuid;
    // The base currency, read again with the rows as the names and rights are.
    Monnaie _monnaie;
    // None for every kind.
    std::optional<QString> _genre;
    std::vector<InterventionBienLocale> _interventions;
    NomsParUuid _biens;
    QSet<QString> _droits;
    QButtonGroup *_puces;
};
