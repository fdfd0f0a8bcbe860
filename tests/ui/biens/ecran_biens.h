#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/tables/biens.h"

#include <QStringList>

class BiensService;
class ChampTexte;
class LigneCompte;

// The property pages in a signed-in session whose base currency is XOF (or
// EUR when asked), holding the property rights given.
class EcranBiens : public EcranReferentiels
{
public:
    static const QStringList tousLesDroits;

    explicit EcranBiens(const QStringList &droits = tousLesDroits);

    BiensService &service();
    void baseEn(const char *code);
    // Rows as the pull writes them.
    void bien(const char *uuid, const char *nom, BiensLocauxCompanion autres = {});
    void proprietaire(const char *uuid, const char *nom);
    void location(const char *uuid, const char *bienUuid);
    std::vector<BienLocal> biens();

    // Pushed over a first route, as the pages open it, so that it can close.
    void empiler(QWidget *page);
    // The route on top once its body is built.
    QWidget *corps();
    // The property page pushed over a first route on that tab, once the tab
    // shows its lines or its empty text.
    void ouvrirBiens(int onglet);
    // The tab the property page on top shows, or null.
    QWidget *onglet() const;
    // What that tab shows: its lines, its empty text (empty when it has lines).
    std::vector<LigneCompte *> lignesOnglet() const;
    QString texteVideOnglet() const;
    void attendreOnglet();
    QString texte(const char *nom) const;
    // The title in the bar of the route on top.
    QString titrePage() const;
    ChampTexte *champ(const char *nom) const;
    static void remplacer(ChampTexte *champ, const QString &texte);
    // The operations queued, as type and payload text.
    std::vector<std::pair<QString, std::string>> envois();
};
