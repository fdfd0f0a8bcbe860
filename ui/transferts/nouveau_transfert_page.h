#pragma once

#include "socle/widgets/page_titree.h"
#include "sync/choix_transfert.h"

#include <QHash>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SessionController;

// The form of a new stock transfer: from a store or the central stock to
// another, its products and quantities taken from what the workstation
// knows. Saved, the transfer is queued for the server, with its sending
// when it leaves at once, and the page closes.
class NouveauTransfertPage : public PageTitree
{
    Q_OBJECT

public:
    explicit NouveauTransfertPage(SessionController &session, QWidget *parent = nullptr);

Q_SIGNALS:
    // A transfer was saved; the page closes right after.
    void transfertEnregistre();

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    struct LigneTransfert
    {
        ChoixProduit produit;
        qint64 quantiteMilli = 0;
    };

    void _chargerMagasins();
    void _rechercher(const QString &texte);
    void _rechargerDisponibles();
    void _ajouter(const ChoixProduit &produit);
    void _enregistrer(bool envoyer);
    QString _texteStock(const ChoixProduit &produit) const;
    void _montrerLignes();
    void _montrerResultats();
    void _montrerErreur();

    SessionController &_session;
    QComboBox *_source;
    QComboBox *_destination;
    QLineEdit *_motif;
    QVBoxLayout *_lignesVue;
    QLineEdit *_recherche;
    QVBoxLayout *_resultatsVue;
    QLabel *_erreurVue;
    QPushButton *_effectuer;
    QPushButton *_brouillon;

    bool _premiereFois = true;
    std::vector<ChoixMagasin> _magasins;
    std::vector<LigneTransfert> _lignes;
    std::vector<ChoixProduit> _resultats;
    std::optional<QHash<QString, qint64>> _disponibles;
    QString _erreur;
};
