#pragma once

#include "tests/ui/biens/ecran_biens.h"

#include "data/tables/projets.h"
#include "data/tables/projets_taches.h"

class ProjetsService;

// The project and task pages in a signed-in session whose base currency is
// XOF, holding the project and task rights given, user "u-moi" (Awa) signed
// in and known with Koffi ("u-2").
class EcranProjets : public EcranBiens
{
public:
    static const QStringList tousLesDroits;

    explicit EcranProjets(const QStringList &droits = tousLesDroits);

    ProjetsService &service();
    // Rows as the pull writes them.
    void projet(const char *uuid, const char *nom, ProjetsLocauxCompanion autres = {});
    void tache(const char *uuid, const char *titre, TachesLocalesCompanion autres = {});
    void mouvement(const char *uuid, const char *projetUuid, const char *type, qint64 montant);
    std::vector<TacheLocale> taches();
    std::vector<ProjetLocal> projets();

    // The rows shown (in the tab shown) whose name starts with prefixe ("projet-", "tache-"), top first.
    std::vector<LigneCompte *> lignesDe(const char *prefixe) const;
    // The empty text shown (the hub holds one per tab).
    QString vide() const;
    // The route on top as a page of that type, or null.
    template<class T>
    T *de() const
    {
        return dynamic_cast<T *>(sommet());
    }
    bool visible(const char *nom) const;
    // A day counted from today, as the tables write it.
    static QString jour(int decalage);
};
