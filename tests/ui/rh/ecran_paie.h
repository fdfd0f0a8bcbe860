#pragma once

#include "tests/ui/rh/ecran_rh.h"

#include "data/tables/paie.h"
#include "data/tables/paie_bulletins.h"

// The payroll screens in a signed-in XOF session holding the rights given
// (every payroll right unless told), with rows as the pull writes them.
class EcranPaie : public EcranRh
{
public:
    static const QStringList droitsPaie;

    explicit EcranPaie(const QStringList &droits = droitsPaie);

    void bulletin(const char *uuid, const char *employe, const char *statut, BulletinsLocauxCompanion autres = {});
    void ligne(const char *uuid, const char *bulletin, const char *type, const char *libelle, qint64 montant,
               const char *sens);
    // The rows of that name on the page on top, top first.
    std::vector<LigneCompte *> rangees(const char *nom) const;
    // The detail page pushed over a first route, once its body is there.
    void ouvrirBulletin(const char *uuid);
};
