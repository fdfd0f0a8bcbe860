#pragma once

#include "data/base_de_donnees.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/page_chargee.h"

#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class AvecAttente;
class BoutonFlottant;
class ModeleListePaginee;
class QListView;
class SessionController;

// A page that lists records: under its title and what the page puts above
// the list, the rows in the list's order, the page's empty text in their
// place while there is none, the waiting badge on each record whose change
// the server has not confirmed, and the floating button that adds one.
//
// The list is either a view over a model that reads its rows as the view
// scrolls and follows each of them as the database reports it, or, for a
// small table, the lines the page builds from the rows it holds, built again
// at each change: those lines hold switches and buttons of their own, which
// a view's delegate could only paint.
//
// The rows need no first read: the derived constructor chooses its list,
// then ends with montrerSansCharger().
class PageListe : public PageChargee
{
public:
    // The lines of a small table, top first, built with the waiting set in hand.
    using Lignes = std::function<std::vector<QWidget *>(const QSet<QString> &enAttente)>;

    PageListe(SessionController &session, const QString &nom, const QString &titre, const QString &texteVide,
              QWidget *parent = nullptr);
    ~PageListe() override;

protected:
    // The floating button, whose click opens what adds a record.
    BoutonFlottant *definirAjout(icones::Forme forme, const QString &infobulle, std::function<void()> ouvrir,
                                 const QString &nom = QStringLiteral("nouveau"));

    // Above the list, under what was put there before (a search field).
    void ajouterAuDessus(QWidget *element);

    // The list as a view over the model, filling the height left; a click on
    // a row opens it. The model's rows carry the waiting set by their key.
    void listerVue(ModeleListePaginee *modele, std::function<void(const QModelIndex &)> ouvrir);
    // The list as lines.
    void listerLignes(Lignes lignes);

    // For a page whose empty text follows what it shows (a tab); then actualiser().
    void definirTexteVide(const QString &texte) { _texteVide = texte; }
    // The rows the lines are built from changed.
    void actualiser();
    // Held for the page's life.
    void garder(std::unique_ptr<RequeteSurveillee> surveillance);
    // The rows of a small table kept in cible, the lines following each change.
    template<class T>
    void suivre(BaseDeDonnees &base, const T &table, const Selection &selection,
                std::vector<typename T::Ligne> &cible)
    {
        garder(base.surveiller(table, selection, [this, &cible](const std::vector<typename T::Ligne> &lignes) {
            cible = lignes;
            actualiser();
        }));
    }

private:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;
    QWidget *_construire(const QSet<QString> &enAttente);
    bool _estVide() const;
    void _suivreVide();

    SessionController &_session;
    QString _texteVide;
    ModeleListePaginee *_modele = nullptr;
    // Outlives the rebuilds, so that its scroll position stays.
    QListView *_vue = nullptr;
    Lignes _fabrique;
    AvecAttente *_liste = nullptr;
    // Whether the empty text is shown.
    bool _vide = true;
    std::vector<std::unique_ptr<RequeteSurveillee>> _surveillances;
};
