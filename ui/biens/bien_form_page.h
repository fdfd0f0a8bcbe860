#pragma once

#include "data/tables/biens.h"
#include "data/tables/biens_proprietaires.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <optional>
#include <vector>

class ChampTexte;
class Interrupteur;
class QComboBox;
class QPlainTextEdit;
class SessionController;

// A new property, or one property's details to change: the amounts read in
// the base currency and the surface in square metres, then created or
// changed through the property service. A property that is gone says so
// instead of offering a new one.
class BienFormPage : public PageChargee
{
public:
    // uuid: the property to change, none for a new one.
    explicit BienFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                          QWidget *parent = nullptr);
    ~BienFormPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    ChampTexte *_champ(const QString &nom, const QString &label, const QString &valeur);
    void _enregistrer();

    SessionController &_session;
    std::optional<QString> _uuid;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::optional<BienLocal> _bien;
    std::vector<ProprietaireLocal> _proprietaires;
    QString _statut = QStringLiteral("disponible");

    ChampTexte *_nom = nullptr;
    QComboBox *_type = nullptr;
    QComboBox *_proprietaire = nullptr;
    ChampTexte *_ville = nullptr;
    ChampTexte *_adresse = nullptr;
    ChampTexte *_surface = nullptr;
    ChampTexte *_pieces = nullptr;
    ChampTexte *_prix = nullptr;
    ChampTexte *_loyer = nullptr;
    QPlainTextEdit *_description = nullptr;
    Interrupteur *_disponible = nullptr;
};
