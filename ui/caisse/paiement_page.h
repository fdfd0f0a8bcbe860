#pragma once

#include "domain/devise_active.h"
#include "domain/monnaie.h"
#include "domain/paiement.h"
#include "data/tables/clients.h"
#include "data/tables/referentiels.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class BoutonOccupe;
class ErreurTexte;
class PageTitree;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SessionController;

// Takes the payment of the till basket, or of a restaurant order: an amount
// (and for some means a transaction reference) per active payment means,
// the sale's client, the split of what is typed, and the validation, after
// which the receipt takes this page's place.
class PaiementPage : public QWidget
{
public:
    // commandeUuid: the restaurant order to cash; none for the till basket.
    explicit PaiementPage(SessionController &session, std::optional<QString> commandeUuid = std::nullopt,
                          QWidget *parent = nullptr);
    ~PaiementPage() override;

protected:
    void showEvent(QShowEvent *evenement) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    // One active means with its entries, in the order of the means.
    struct SaisieMoyen
    {
        MoyenPaiementLocal moyen;
        QLineEdit *montant = nullptr;
        QLineEdit *reference = nullptr;
        QWidget *blocReference = nullptr;
    };

    QCoro::Task<> _init();
    QCoro::Task<> _lireDonnees();
    void _reconstruire();
    QWidget *_formulaire();
    QWidget *_carteMoyen(SaisieMoyen &saisie);
    QWidget *_blocClient();
    // The total due and its equivalent in the display currency.
    void _montrerTotal();
    // Everything computed from the entries, shown again.
    void _rafraichir();
    void _surSaisie(const QString &code);
    void _surFocus(const QString &code);
    qint64 _restePour(const QString &code);
    ResultatPaiement _calcul();
    QSet<QString> _actifs() const;
    // In means order; sauf: a means left out.
    std::vector<PaiementSaisi> _lire(const std::optional<QString> &sauf = std::nullopt) const;
    QString _texte(qint64 montant) const;
    static bool _aReference(const QString &code);
    void _changerClient(std::optional<QString> uuid);
    void _scannerClient();
    void _valider();
    QWidget *_ligne(const QString &libelle, const QString &valeur, std::optional<QRgb> couleur = std::nullopt,
                    bool gras = false);
    SaisieMoyen *_saisie(const QString &code);
    bool _peutValider(const ResultatPaiement &resultat) const;
    // An amount typed that reads as no amount: it blocks the sale rather
    // than count as nothing.
    bool _illisible() const;

    SessionController &_session;
    const std::optional<QString> _commandeUuid;
    PageTitree *_page;

    Monnaie _monnaie = Monnaie::parDefaut();
    qint64 _totalMineur = 0;
    std::optional<DeviseActive> _devise;
    std::vector<SaisieMoyen> _saisies;
    std::vector<ClientLocal> _clients;
    std::optional<QString> _client;
    std::optional<QString> _erreur;
    // The loading's failure, shown in place of the form.
    std::optional<QString> _echec;
    bool _enCours = false;
    bool _charge = false;
    bool _correction = false;
    bool _montree = false;
    qint64 _estimationPoints = 0;

    // The parts of the form that follow the entries.
    QLabel *_total = nullptr;
    QVBoxLayout *_equivalent = nullptr;
    QComboBox *_choixClient = nullptr;
    QLabel *_fidelite = nullptr;
    QVBoxLayout *_resume = nullptr;
    QLabel *_probleme = nullptr;
    ErreurTexte *_texteErreur = nullptr;
    BoutonOccupe *_bouton = nullptr;
};
