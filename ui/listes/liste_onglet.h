#pragma once

#include "domain/monnaie.h"
#include "ui/commun/rangees_tenues.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class AvecAttente;
class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// The list a tab shows: under what the list puts above it, one line a row it
// holds, built again at each change, with the waiting records of the moment
// (and the base currency, for lines that show amounts) unless its lines show
// no waiting badge; its empty text in their place while no line is left. The
// rows keep their height; the room left stays below them, unless the list
// scrolls on its own or stands within a page.
class ListeOnglet : public QWidget
{
protected:
    using Lignes = std::function<std::vector<QWidget *>(const QSet<QString> &enAttente)>;
    using LignesEnMonnaie = std::function<std::vector<QWidget *>(const Monnaie &monnaie, const QSet<QString> &enAttente)>;

    ListeOnglet(SessionController &session, const QString &nom, QString texteVide, QWidget *parent = nullptr);
    ~ListeOnglet() override;

    // Above the list, under what was put there before (a search field).
    void ajouterAuDessus(QWidget *element);
    // Before the lines: the list scrolls on its own in all the room it is
    // given, for a tab of a page that does not scroll.
    void defiler();
    // Before the lines: the list is as tall as its rows, scrolling with the
    // page it stands in; while empty, a discreet line named nomVide says the
    // empty text.
    void integrer(const QString &nomVide);
    // The lines; the derived constructor ends with one of these, and the
    // list shows at once.
    void lister(Lignes lignes);
    void lister(LignesEnMonnaie lignes);
    void listerSansAttente(std::function<std::vector<QWidget *>()> lignes);
    // The lines: one a row of rangees (the list's own, read at each build).
    template<class L>
    void listerChacune(const std::vector<L> &rangees, std::function<QWidget *(const L &, bool enAttente)> ligne)
    {
        lister(Lignes([&rangees, ligne = std::move(ligne)](const QSet<QString> &enAttente) {
            std::vector<QWidget *> lignes;
            for (const L &rangee : rangees)
                lignes.push_back(ligne(rangee, enAttente.contains(rangee.uuid())));
            return lignes;
        }));
    }
    template<class L>
    void listerChacune(const std::vector<L> &rangees,
                       std::function<QWidget *(const L &, const Monnaie &, bool enAttente)> ligne)
    {
        lister(LignesEnMonnaie([&rangees, ligne = std::move(ligne)](const Monnaie &monnaie, const QSet<QString> &enAttente) {
            std::vector<QWidget *> lignes;
            for (const L &rangee : rangees)
                lignes.push_back(ligne(rangee, monnaie, enAttente.contains(rangee.uuid())));
            return lignes;
        }));
    }
    // What an observer is given: the rows kept in cible, the lines following.
    template<class L>
    std::function<void(const std::vector<L> &)> tenir(std::vector<L> &cible)
    {
        return rangeesTenues(cible, [this] { actualiser(); });
    }
    // The rows or what filters them changed.
    void actualiser();
    // Held for the list's life.
    void garder(std::unique_ptr<RequeteSurveillee> surveillance);

    SessionController &session() const { return _session; }

private:
    enum class Tenue { sousLesLignes, defilante, integree };

    void _tenir(Tenue tenue);
    // Where the next widget goes: before the stretch that keeps the room below.
    int _avantEtirement() const;
    void _placer(QWidget *contenu);
    QWidget *_construire(const std::vector<QWidget *> &lignes) const;

    SessionController &_session;
    QString _texteVide;
    Tenue _tenue = Tenue::sousLesLignes;
    QString _nomVide;
    QVBoxLayout *_disposition;
    // What the layout shows between what is above and the stretch.
    QWidget *_contenu = nullptr;
    AvecAttente *_attente = nullptr;
    std::function<std::vector<QWidget *>()> _sansAttente;
    std::vector<std::unique_ptr<RequeteSurveillee>> _surveillances;
};
