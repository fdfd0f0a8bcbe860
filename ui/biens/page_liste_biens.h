#pragma once

#include "ui/commun/rangees_tenues.h"
#include "ui/listes/page_liste.h"

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

// A property page listing rows it holds, one line a row, the rows coming from
// one of the service's observers.
class PageListeBiens : public PageListe
{
protected:
    using PageListe::PageListe;

    // The lines: one a row of rangees, built by ligne with whether the row
    // waits for the server. rangees is the page's own, read at each build.
    template<class L>
    void listerChacune(const std::vector<L> &rangees, std::function<QWidget *(const L &, bool enAttente)> ligne)
    {
        listerLignes([&rangees, ligne = std::move(ligne)](const QSet<QString> &enAttente) {
            std::vector<QWidget *> lignes;
            for (const L &rangee : rangees)
                lignes.push_back(ligne(rangee, enAttente.contains(rangee.uuid())));
            return lignes;
        });
    }

    // What an observer is given: the rows kept in cible, the lines following.
    template<class L>
    std::function<void(const std::vector<L> &)> tenir(std::vector<L> &cible)
    {
        return rangeesTenues(cible, [this] { actualiser(); });
    }
};
