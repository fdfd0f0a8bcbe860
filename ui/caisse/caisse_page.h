#pragma once

#include "domain/devise_active.h"
#include "domain/monnaie.h"
#include "data/tables/caisse.h"
#include "data/tables/produits.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class CaisseException;
class LigneCompte;
class PageTitree;
class PanneauPanier;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class SessionController;

// The cashier's screen: the till session opened with its float and closed
// with the counted cash, the products found as the cashier types or scans,
// the basket panel under them, the cash drawer and the last sales. The page
// writes nothing itself: every change goes through the till service, and
// every refusal shows in its error line and on a red bar.
class CaissePage : public QWidget
{
public:
    explicit CaissePage(SessionController &session, QWidget *parent = nullptr);
    ~CaissePage() override;

    // What the basket panel shares with the page: the currencies, whether
    // the basket lines are shown (for the page's life), the reload, the
    // action runner and the error line.
    const Monnaie &monnaie() const { return _monnaie; }
    const std::optional<DeviseActive> &devise() const { return _devise; }
    bool panierDeplie() const { return _panierDeplie; }
    void basculerPanier() { _panierDeplie = !_panierDeplie; }
    // Reads the currencies, the open session and the search results again.
    QCoro::Task<> _recharger();
    // Once the payment page is closed: a sale made leaves an empty basket,
    // and the next one starts from an empty search; then the reload.
    QCoro::Task<> _apresPaiement();
    // Runs one till action: done, the error line is cleared; refused by the
    // till, its message goes to the error line and on a red bar. Any other
    // failure passes on to the caller.
    QCoro::Task<bool> _faire(std::function<QCoro::Task<>()> action);
    // The same for an action that does not wait, called from a control:
    // any other failure is shown on a red bar, and nothing escapes.
    bool _faireAussitot(const std::function<void()> &action);

protected:
    void showEvent(QShowEvent *evenement) override;
    // The arrow keys in the search move through the results.
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    QCoro::Task<> _premierChargement();
    void _refuser(const CaisseException &refus);
    void _definirErreur(const std::optional<QString> &erreur);
    QCoro::Task<> _ouvrir();
    QCoro::Task<> _ouvrirAvec(qint64 fondMineur);
    QCoro::Task<> _fermer();
    QCoro::Task<> _fermerAvec(qint64 declareMineur);
    QCoro::Task<> _scanner();
    QCoro::Task<> _ouvrirTiroir();
    void _chercher(const QString &texte);
    // Enter in the search: the result chosen with the arrows, else the
    // product of that barcode, else the only result listed.
    void _valider();
    void _choisir(int rang);
    void _demanderSynchro();

    // The body for the current state, built again when the state changes.
    void _construireCorps();
    QWidget *_fermee();
    QWidget *_ouverte();
    // The chosen tab's content: the room, the open orders, or the sale.
    QWidget *_contenuOnglet();
    void _choisirOnglet(const QString &onglet);
    QLabel *_ligneErreur();
    void _afficherProduits();
    LigneCompte *_ligneProduit(const ProduitLocal &produit);

    SessionController &_session;
    PageTitree *_page;
    QToolButton *_fermerSession;
    // Once the session is closed, its cash goes to a safe or an account.
    QToolButton *_verserEspeces;
    QVBoxLayout *_disposition;
    QWidget *_corps = nullptr;
    QLabel *_erreurAffichee = nullptr;
    QLineEdit *_champRecherche = nullptr;
    // The closed till's one action, which the keyboard starts on.
    QPushButton *_boutonOuvrir = nullptr;
    QVBoxLayout *_resultats = nullptr;
    QScrollArea *_defilement = nullptr;
    // The result rows in _produits' order, and the one the arrows chose.
    std::vector<LigneCompte *> _lignesProduits;
    int _choisi = -1;
    PanneauPanier *_panneau = nullptr;

    QString _recherche;
    std::vector<ProduitLocal> _produits;
    std::optional<SessionCaisseLocale> _sessionCaisse;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::optional<DeviseActive> _devise;
    bool _charge = false;
    bool _panierDeplie = true;
    // The restaurant tabs, shown while the user may work in the room or
    // the company has tables; the tab chosen stays for the page's life.
    bool _avecResto = false;
    QString _onglet = QStringLiteral("vente");
    std::optional<QString> _echecChargement;
    std::optional<QString> _erreur;
    bool _dejaAffichee = false;
    // Each reload's number: only the latest one applies what it read.
    int _rechargements = 0;
};
