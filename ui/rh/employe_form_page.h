#pragma once

#include "domain/monnaie.h"
#include "rh/rh_service.h"
#include "socle/widgets/page_chargee.h"

#include <QDate>

#include <optional>

class ChampTexte;
class QLabel;
class QPushButton;
class SessionController;

// A new employee, or one to change, with the confidential pay terms for
// those who may see them. Saving writes the employee and, when they moved,
// its pay terms; the form closes once both went through.
class EmployeFormPage : public PageChargee
{
public:
    // uuid: the employee to change; none, or one no row has, creates.
    explicit EmployeFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                             QWidget *parent = nullptr);
    ~EmployeFormPage() override;

    // An amount as the field shows it: in units with the decimals it needs,
    // empty for 0.
    static QString montantAffiche(qint64 montant, const Monnaie &monnaie);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    ChampTexte *_champ(const char *nom, const QString &label, const QString &valeur);
    QWidget *_sexe();
    QWidget *_embauche();
    void _choisirEmbauche();
    void _enregistrer();

    SessionController &_session;
    std::optional<QString> _uuid;
    Monnaie _monnaie = Monnaie::parDefaut();
    bool _voitRemuneration = false;
    std::optional<EmployeLocal> _employe;
    std::optional<RemunerationLocale> _remunerationLue;
    std::optional<QString> _sexeChoisi;
    std::optional<QDate> _dateEmbauche;

    ChampTexte *_nom = nullptr;
    ChampTexte *_prenom = nullptr;
    ChampTexte *_telephone = nullptr;
    ChampTexte *_email = nullptr;
    ChampTexte *_adresse = nullptr;
    ChampTexte *_fonction = nullptr;
    ChampTexte *_departement = nullptr;
    ChampTexte *_salaireBase = nullptr;
    ChampTexte *_sursalaire = nullptr;
    ChampTexte *_primeTransport = nullptr;
    ChampTexte *_mobileMoney = nullptr;
    QLabel *_texteEmbauche = nullptr;
};
