#pragma once

#include "data/tables/depenses.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <optional>
#include <vector>

class ChampTexte;
class QComboBox;
class QVBoxLayout;
class SessionController;

// A new expense: its category, amount in the base currency, day (today at
// first) and how it was paid ("Espèces" at first). Without any category,
// it offers to create one first and reads the categories again on return.
class DepenseFormPage : public PageChargee
{
public:
    explicit DepenseFormPage(SessionController &session, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;
    void showEvent(QShowEvent *evenement) override;

private:
    void _recharger();
    void _placerDate();
    void _enregistrer();

    SessionController &_session;
    std::vector<TypeDepenseLocal> _types;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::optional<QString> _type;
    QString _jour;
    QString _mode = QStringLiteral("especes");
    QString _montantSaisi;
    bool _retourCategories = false;
    QComboBox *_categorie = nullptr;
    ChampTexte *_montant = nullptr;
    QVBoxLayout *_date = nullptr;
};
