#pragma once

#include "data/tables/projets.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "ui/projets/vocabulaire_projets.h"

#include <optional>

class ChampTexte;
class LigneDate;
class QComboBox;
class QPlainTextEdit;
class SessionController;

// A new project, or one project's details to change: the amounts read in
// the base currency, then created or changed through the projects service.
// A project that is gone says so instead of offering a new one.
class ProjetFormPage : public PageChargee
{
public:
    // uuid: the project to change, none for a new one.
    explicit ProjetFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                            QWidget *parent = nullptr);
    ~ProjetFormPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    ChampTexte *_champ(const QString &nom, const QString &label, const QString &valeur);
    void _enregistrer();

    SessionController &_session;
    std::optional<QString> _uuid;
    Monnaie _monnaie = Monnaie::parDefaut();
    vocabulaire_projets::Noms _noms;
    std::optional<ProjetLocal> _projet;
    // Kept even when the names do not hold him.
    std::optional<QString> _responsable;

    ChampTexte *_nom = nullptr;
    QPlainTextEdit *_description = nullptr;
    QComboBox *_choixResponsable = nullptr;
    LigneDate *_debut = nullptr;
    LigneDate *_finPrevue = nullptr;
    ChampTexte *_budget = nullptr;
    ChampTexte *_revenu = nullptr;
};
