#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "tests/serveur/regularisations_essai.h"
#include "data/tables/caisse.h"
#include "data/tables/caisse_regularisations.h"

#include <QStringList>

#include <vector>

class CarteCorrection;
class QLineEdit;
class QPushButton;

// The closing corrections' pages in a signed-in session holding the given
// rights, the server's list of requests to decide on the local server, and
// the ways a test reads the cards and drives the sheet.
class EcranCorrections : public EcranReferentiels
{
public:
    static const QStringList tousLesDroits;

    explicit EcranCorrections(const QStringList &droits = tousLesDroits);

    // A closed session of this workstation, closed on 28/03/2026 at the hour given.
    void sessionFermee(const char *uuid, std::optional<qint64> declare, std::optional<qint64> ecart, int heure = 18,
                       const char *magasin = "MAG-1");
    // A step of the server's history, pulled.
    void etape(const char *uuid, const char *sessionUuid, const char *regularisationUuid, const char *action,
               RegularisationsHistoriqueLocalesCompanion autres = {});
    // The company counts in euros, 2 decimals.
    void enEuros();
    // A request waiting for a decision on the server.
    void demande(const char *uuid, double avant, double corrige, const char *motif, bool exigeSuperieur = false);
    // Nothing answers any more: the list, the decisions, the push.
    void couperReseau();

    void ouvrirListe();
    void ouvrirFiche(const char *sessionUuid);
    void ongletAApprouver();

    // The cards of that name shown on the top page, top first.
    std::vector<CarteCorrection *> cartes(const char *nom) const;
    // The approval tab's request cards once count of them are shown.
    std::vector<CarteCorrection *> attendreDemandes(size_t nombre) const;
    // What the approval tab shows in place of its list, once it shows it.
    QString attendreTexteVide() const;
    QLineEdit *saisie(const char *nom) const;
    QPushButton *bouton(const char *nom) const;
    void taper(const char *champ, const QString &texte);
    // The text of the label of that name on the top page; empty without it.
    QString texte(const char *nom) const;
    // The reason dialog, answered: with a text and "Valider", or left.
    void motifDuRefus(const std::optional<QString> &motif);

    RegularisationsEssai serveur;
};
