#pragma once

#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "tresorerie/lectures_tresorerie.h"

#include <QDate>

#include <optional>
#include <vector>

class ModeleGrandLivre;
class QLabel;
class QListView;
class QPushButton;
class SessionController;

// The general ledger of one account, offline: the balance carried forward,
// each entry line of the period with its running balance, the totals and
// the closing balance. The period runs from the first of January to today
// until the user changes it; the list follows the lines the pull brings.
class GrandLivrePage : public PageChargee
{
    Q_OBJECT

public:
    explicit GrandLivrePage(SessionController &session, QWidget *parent = nullptr);

    ModeleGrandLivre *modele() const { return _modele; }

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _choisirDate(bool debut);
    void _recharger();
    void _afficherTotaux();

    SessionController &_session;
    QDate _du;
    QDate _au;
    bool _disponible = false;
    std::optional<std::vector<CompteComptable>> _comptes;
    std::optional<QString> _compte;
    Monnaie _monnaie = Monnaie::parDefaut();
    ModeleGrandLivre *_modele = nullptr;
    QPushButton *_boutonDu = nullptr;
    QPushButton *_boutonAu = nullptr;
    QLabel *_report = nullptr;
    QLabel *_aucune = nullptr;
    QLabel *_choisissez = nullptr;
    QListView *_vue = nullptr;
    QWidget *_totaux = nullptr;
    QLabel *_total = nullptr;
    QLabel *_soldeFinal = nullptr;
};
