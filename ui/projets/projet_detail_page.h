#pragma once

#include "data/tables/projets.h"
#include "domain/monnaie.h"
#include "ui/commun/page_fiche.h"

#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class QToolButton;
class RequeteSurveillee;
class SessionController;

// One project, following its row and its movements: its status to move, its
// budget against what was spent and earned, its movements, its tasks. A row
// that is gone shows "Projet introuvable.".
class ProjetDetailPage : public PageFiche
{
public:
    ProjetDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~ProjetDetailPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_corps(const ProjetLocal &projet);
    QWidget *_budget();
    QWidget *_mouvementsListe();
    void _ajouterMouvement(const QString &type);
    QCoro::Task<> _supprimer();

    SessionController &_session;
    QString _uuid;
    // The base currency the body was last built with.
    Monnaie _monnaie;
    std::optional<ProjetLocal> _projet;
    std::vector<ProjetMouvementLocal> _mouvements;
    QSet<QString> _droits;
    // The movements' section stays as the user left it over the rebuilds.
    bool _mouvementsOuverts = false;
    QToolButton *_modifier;
    std::unique_ptr<RequeteSurveillee> _surveillanceProjet;
    std::unique_ptr<RequeteSurveillee> _surveillanceMouvements;
};
