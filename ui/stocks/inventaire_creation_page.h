#pragma once

#include "data/tables/produits.h"
#include "socle/widgets/page_chargee.h"

#include <optional>
#include <vector>

class QPushButton;
class SessionController;

// A new inventory: a family's, whose lines are counted afterwards, or the
// immediate count of one product, which replaces its stock at once.
class InventaireCreationPage : public PageChargee
{
public:
    explicit InventaireCreationPage(SessionController &session, QWidget *parent = nullptr);
    ~InventaireCreationPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_famille();
    QWidget *_produit();
    void _creer();
    void _choisirProduit();
    void _compter(const QString &produitUuid);

    SessionController &_session;
    QString _designation;
    std::optional<QString> _familleChoisie;
    QString _date;
    std::vector<FamilleLocale> _familles;
    QPushButton *_creerBouton = nullptr;
};
