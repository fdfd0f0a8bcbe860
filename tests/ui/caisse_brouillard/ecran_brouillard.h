#pragma once

#include "tests/caisse/donnees_brouillard.h"
#include "tests/ui/gestion/ecran_gestion.h"

#include <QString>

#include <optional>
#include <vector>

class EntreeJournee;
class LigneCompte;
class QLabel;

// A signed-in session of a user holding a reporting right, on a company whose
// sales history the pull brought to its end, with the cash journal's writers
// and the ways a test reads the two journal pages.
class EcranBrouillard : public EcranGestion
{
public:
    EcranBrouillard();

    void ouvrirJournees();
    void ouvrirBrouillard(const std::optional<QString> &sessionUuid = std::nullopt);
    // Once the page on top has left its progress indicator: false after the
    // time-out.
    bool attendreChargement();

    // The days shown, most recent first.
    std::vector<EntreeJournee *> journees() const;
    // The rows of the days' sessions, or of the journal's sales, on top.
    std::vector<LigneCompte *> lignes(const char *nom) const;
    // A shown label of the page on top; null when there is none.
    QLabel *texte(const char *nom) const;
    static QLabel *texte(QWidget *dans, const char *nom);
    // Drawn in the cash journal's red.
    static bool rouge(QLabel *label);
    static bool gras(QLabel *label);
    static bool memeImage(const QPixmap &a, const QPixmap &b);
    // Laid out first: a row of no size takes no click.
    static void cliquer(QWidget *widget);

    DonneesBrouillard donnees{db()};
};
