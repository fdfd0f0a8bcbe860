#pragma once

#include "caisse/ligne_panier.h"
#include "domain/monnaie.h"
#include "data/tables/produits.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SessionController;

// A sale recorded without a till session: products searched and added one
// unit at a time, each priced by the price rules as it changes, and one
// payment of the total shown with the means chosen. No receipt: a recorded
// sale closes the page.
class NouvelleVenteDirectePage : public QWidget
{
    Q_OBJECT

public:
    struct Article
    {
        // As the search found it.
        ProduitLocal produit;
        // Priced for the article's quantity, which it holds.
        LignePanier ligne;
    };

    explicit NouvelleVenteDirectePage(SessionController &session, QWidget *parent = nullptr);

Q_SIGNALS:
    // The sale is stored; the page closes right after.
    void enregistree();

private:
    void _initialiser();
    void _chercher(const QString &texte);
    void _ajouter(const ProduitLocal &produit);
    // Down to 0 or below the article goes.
    void _changerQuantite(std::size_t index, qint64 quantiteMilli);
    void _enregistrer();
    // What the priced lines come to: what is shown and what is paid.
    qint64 _total() const;

    void _afficherResultats();
    void _afficherArticles();
    void _afficherPied();
    QWidget *_article(std::size_t index);

    SessionController &_session;
    std::vector<Article> _articles;
    std::vector<ProduitLocal> _resultats;
    // Code and name, by display order.
    std::vector<std::pair<QString, QString>> _moyens;
    std::optional<QString> _moyen;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::optional<QString> _erreur;
    bool _enCours = false;

    QLineEdit *_recherche;
    QScrollArea *_listeResultats;
    QScrollArea *_listeArticles;
    QLabel *_texteErreur;
    QWidget *_blocMoyen;
    QComboBox *_choixMoyen;
    QLabel *_texteTotal;
    QPushButton *_encaisser;
};
