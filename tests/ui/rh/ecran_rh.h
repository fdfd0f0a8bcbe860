#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/tables/rh.h"

#include <QString>
#include <QStringList>

class ChampTexte;
class QPushButton;
class RhService;

// The HR screens in a signed-in session whose base currency is XOF, holding
// the HR rights given (all of them unless told).
class EcranRh : public EcranReferentiels
{
public:
    static const QStringList tousLesDroits;

    explicit EcranRh(const QStringList &droits = tousLesDroits);

    RhService &service();
    // Rows as the pull writes them.
    void employe(const char *uuid, const char *nom, EmployesLocauxCompanion autres = {});
    void remuneration(const char *uuid, const char *employe, RemunerationsLocalesCompanion autres = {});
    std::vector<RemunerationLocale> remunerations();

    // The page pushed over the first route, once it has read what it shows.
    void ouvrirDetail(const char *uuid);
    void ouvrirFormulaire(std::optional<QString> uuid);
    // The text of every label of that name on the page on top, top first.
    QStringList textes(const char *nom) const;
    QString titrePage() const;
    static void remplacer(ChampTexte *champ, const QString &texte);
    QPushButton *bouton(const char *nom) const;
};
