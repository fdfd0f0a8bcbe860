#pragma once

#include "domain/monnaie.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <vector>

class AppDatabase;
class PageTitree;
class SessionController;

// The direct sales: this workstation's own that the company mirror does not
// hold yet, marked as waiting, then the company's as the pull brought them.
// Read when the page is first shown and again after a sale recorded from it.
class VentesDirectesPage : public QWidget
{
public:
    struct LigneVD
    {
        QString numero;
        QDateTime venduLe;
        qint64 totalMineur = 0;
        bool annulee = false;
        // Made here and not in the mirror yet.
        bool enAttente = false;
    };

    struct DonneesVD
    {
        std::vector<LigneVD> lignes;
        bool peutCreer = false;
        Monnaie monnaie = Monnaie::parDefaut();
    };

    explicit VentesDirectesPage(SessionController &session, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void _recharger();
    static DonneesVD _charger(AppDatabase &db);
    void _afficher(const DonneesVD &donnees);
    static QWidget *_ligne(const LigneVD &ligne, const Monnaie &monnaie);
    void _nouvelleVente();

    SessionController &_session;
    bool _montree = false;
    PageTitree *_page;
    QWidget *_nouvelle = nullptr;
};
