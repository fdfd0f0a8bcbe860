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

// A property list that a tab shows: under what the list puts above it, one
// line a row it holds, built again at each change with the base currency and
// the waiting records of the moment, its empty text in their place while no
// line is left. The rows keep their height; the room left stays below them.
class ListeBiens : public QWidget
{
protected:
    using Lignes = std::function<std::vector<QWidget *>(const Monnaie &monnaie, const QSet<QString> &enAttente)>;

    ListeBiens(SessionController &session, const QString &nom, QString texteVide, QWidget *parent = nullptr);
    ~ListeBiens() override;

    // Above the list, under what was put there before (a search field).
    void ajouterAuDessus(QWidget *element);
    // The lines; the derived constructor ends with it, and the list shows at once.
    void lister(Lignes lignes);
    // The lines: one a row of rangees (the list's own, read at each build).
    template<class L>
    void listerChacune(const std::vector<L> &rangees,
                       std::function<QWidget *(const L &, const Monnaie &, bool enAttente)> ligne)
    {
        lister([&rangees, ligne = std::move(ligne)](const Monnaie &monnaie, const QSet<QString> &enAttente) {
            std::vector<QWidget *> lignes;
            for (const L &rangee : rangees)
                lignes.push_back(ligne(rangee, monnaie, enAttente.contains(rangee.uuid())));
            return lignes;
        });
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
    QWidget *_construire(const Monnaie &monnaie, const QSet<QString> &enAttente);

    SessionController &_session;
    QString _texteVide;
    Lignes _lignes;
    QVBoxLayout *_disposition;
    AvecAttente *_liste = nullptr;
    std::vector<std::unique_ptr<RequeteSurveillee>> _surveillances;
};
