#pragma once

#include "data/tables/produits.h"
#include "socle/widgets/page_chargee.h"

#include <QHash>

#include <optional>
#include <utility>
#include <vector>

class QPushButton;
class QVBoxLayout;
class SessionController;

// A new batch of a dish or a menu: its portions, time and comment, and one
// quantity per portion for each component of the chosen dish's
// composition, which the user may change but not add to. What was typed
// stays over a refusal, shown on the red bar; a created batch closes it.
class PreparationFormPage : public PageChargee
{
public:
    explicit PreparationFormPage(SessionController &session, QWidget *parent = nullptr);
    ~PreparationFormPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_choixPlat();
    void _choisirPlat(const QString &uuid);
    void _placerComposants();
    void _etatBouton();
    void _enregistrer();

    SessionController &_session;
    QString _portions = QStringLiteral("10");
    QString _temps;
    QString _commentaire;
    std::vector<ProduitLocal> _plats;
    QHash<QString, ProduitLocal> _produits;
    std::optional<QString> _plat;
    // By component product, in the composition's order: the quantity as typed.
    std::vector<std::pair<QString, QString>> _quantites;
    bool _enregistrement = false;

    QVBoxLayout *_composants = nullptr;
    QPushButton *_bouton = nullptr;
};
