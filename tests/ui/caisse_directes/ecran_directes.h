#pragma once

#include "gestion/droits.h"
#include "tests/ui/gestion/ecran_gestion.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class LigneCompte;
class NouvelleVenteDirectePage;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The direct sales in a signed-in session: one store "MAG-1", the means
// "carte" (first in order), "especes" and "credit" and an inactive cheque,
// and the products "p-riz" (1500) and "p-huile" (800), with the rights the
// test grants. Its scheduler starts every run asked for at once.
class EcranDirectes : public EcranGestion
{
public:
    explicit EcranDirectes(const QStringList &droits = {droits::ventedirecte_create});

    void produit(const char *uuid, const char *libelle, qint64 prixMineur, const char *statut = "ac");
    void moyen(const char *code, const char *nom, qint64 ordre, bool actif = true);
    // A sale of this workstation: direct unless a session is named.
    void venteLocale(const char *uuid, const QDateTime &venduLe, qint64 totalMineur, const char *session = "direct",
                     const char *statut = "valide");
    // A sale as the pull stores it: direct unless another kind is named.
    void venteSociete(const char *uuid, const QDateTime &venduLe, qint64 totalMineur, const char *statut = "valide",
                      const char *typeCaisse = "directe");
    // "1 500 FCFA": the base currency's writing.
    static QString montant(qint64 mineur);

    // The list's rows once count of them are shown.
    std::vector<LigneCompte *> lignesListe(std::size_t nombre);
    static QString titre(LigneCompte *ligne);
    static QString sousTitre(LigneCompte *ligne);
    static QString totalLigne(LigneCompte *ligne);
    // The leading icon holds that colour.
    static bool iconeDeCouleur(LigneCompte *ligne, QRgb couleur);
    QToolButton *boutonNouvelle() const;

    NouvelleVenteDirectePage *ouvrirFormulaire();
    NouvelleVenteDirectePage *formulaire() const;
    void chercher(const QString &texte);
    // The search results' labels, top first.
    QStringList resultats() const;
    void choisirResultat(int rang);
    void ajouter(const QString &texte);
    // "Libelle | prix x quantite" per article, top first.
    QStringList articles() const;
    void cliquerArticle(int rang, const char *bouton);
    QString total() const;
    // The red text, empty when hidden.
    QString erreur() const;
    QComboBox *choixMoyen() const;
    QPushButton *encaisser() const;
    void choisirMoyen(const QString &code);

    std::vector<VenteLocale> ventes();
    std::vector<VenteLigneLocale> lignesVendues();
    std::vector<VentePaiementLocal> paiements();
};
