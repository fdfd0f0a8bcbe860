/*
 * Checks, from two tables of cases, the wording shown for an operation type and the advice shown
 * for a refusal code. Both functions under test take a string and return a string, so the tests
 * share one case structure and need no session or window. Comparisons are exact, down to accents
 * and punctuation.
 */
#include "ui/synchro/libelles_refus.h"

#include <gtest/gtest.h>

namespace {

struct Cas
{
    // Shown in the trace when a case fails, since both tests loop over many cases.
    const char *nom;
    QString entree;
    QString attendu;
};

TEST(LibelleOperation, UnTypeConnuASonLibelleUnAutreSEcritDApresLuiMeme)
{
    // A type missing from the list is written from itself: dots and underscores become spaces and
    // the first letter a capital, so "stock.ajuster_lot" gives "Stock ajuster lot". Matching
    // respects case: "Vente.CREER" is not the known "vente.creer" and comes out as "Vente CREER",
    // the rest of its letters untouched. An empty type stays empty.
    const Cas cas[] = {
        {"vente", QStringLiteral("vente.creer"), QStringLiteral("Vente")},
        {"apostrophe gardee", QStringLiteral("transfert.envoyer"), QStringLiteral("Envoi d'un transfert de stock")},
        {"souligne dans le type connu", QStringLiteral("bien.vente_payer"), QStringLiteral("Paiement de vente de bien")},
        {"sans apostrophe", QStringLiteral("mandat.cloturer"), QStringLiteral("Clôture d un mandat d inventaire")},
        {"parentheses", QStringLiteral("compte.operer"),
         QStringLiteral("Opération sur un compte (banque, caisse centrale)")},
        {"dernier de la liste", QStringLiteral("commandeclient.refuser"), QStringLiteral("Refus d une commande client")},
        {"inconnu", QStringLiteral("fne.certifier"), QStringLiteral("Fne certifier")},
        {"inconnu avec souligne", QStringLiteral("stock.ajuster_lot"), QStringLiteral("Stock ajuster lot")},
        {"casse respectee", QStringLiteral("Vente.CREER"), QStringLiteral("Vente CREER")},
        {"vide", QString(), QString()},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(libelleOperation(c.entree), c.attendu);
    }
}

TEST(ConseilRefus, ChaqueCodeASonConseilLesAutresRenvoientAuMessageDuServeur)
{
    // Shared by four codes, which differ in what is missing but lead to the same advice.
    const QString lienDisparu = QStringLiteral("Un élément lié à cette opération n'existe plus sur le serveur.");
    // The fallback, expected for codes without advice of their own, for a known code in capitals
    // and for no code at all.
    const QString parDefaut = QStringLiteral("Vérifiez le message du serveur ci-dessous, puis réessayez ou abandonnez.");
    const Cas cas[] = {
        {"droit", QStringLiteral("droit_insuffisant"),
         QStringLiteral("Votre compte n'a pas ce droit. Demandez à l'administrateur de l'accorder, puis réessayez.")},
        {"stock", QStringLiteral("stock_insuffisant"),
         QStringLiteral("Le stock du serveur est insuffisant. Rentrez du stock (livraison, inventaire) puis réessayez.")},
        {"bien", QStringLiteral("bien_non_disponible"),
         QStringLiteral("Ce bien n'est plus disponible (déjà vendu ou loué).")},
        {"deja existant", QStringLiteral("deja_existant"),
         QStringLiteral("Cet élément existe déjà sur le serveur : inutile de le renvoyer, vous pouvez abandonner.")},
        {"introuvable", QStringLiteral("introuvable"), lienDisparu},
        {"client inconnu", QStringLiteral("client_inconnu"), lienDisparu},
        {"produit inconnu", QStringLiteral("produit_inconnu"), lienDisparu},
        {"bien inconnu", QStringLiteral("bien_inconnu"), lienDisparu},
        {"lot invalide", QStringLiteral("lot_invalide"), parDefaut},
        {"rejetee", QStringLiteral("rejetee"), parDefaut},
        {"casse differente", QStringLiteral("STOCK_INSUFFISANT"), parDefaut},
        {"aucun code", QString(), parDefaut},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(conseilRefus(c.entree), c.attendu);
    }
}

} // namespace
