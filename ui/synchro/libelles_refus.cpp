/*
 * Turns operation types and refusal codes into the French texts a refusal card shows. Each of the
 * two public functions looks its key up in a hash table that is built at the first call and then
 * kept. A key missing from its table still gives a usable text: an unlisted type is made readable
 * from its own spelling, and an unlisted code gets general advice. A new type or code therefore
 * displays without any change here, only less precisely.
 */
#include "ui/synchro/libelles_refus.h"
#include "gestion/types_operation.h"

#include <QHash>

namespace {

// Maps the types_operation constants to their names. Matching is exact and case-sensitive, so a
// type spelt differently from its constant goes to the fallback of libelleOperation. Keep each key
// single: with a duplicate, the later entry would replace the earlier one.
const QHash<QString, QString> &libelles()
{
    // A local static is initialised once, even if several threads arrive together. It is const and
    // never changes afterwards, so the reference returned stays valid and the iterators taken from
    // it too.
    static const QHash<QString, QString> table = {
        {types_operation::vente_creer, QStringLiteral("Vente")},
        {types_operation::vente_annuler, QStringLiteral("Annulation de vente")},
        {types_operation::session_ouvrir, QStringLiteral("Ouverture de caisse")},
        {types_operation::session_fermer, QStringLiteral("Fermeture de caisse")},
        {types_operation::devis_creer, QStringLiteral("Devis")},
        {types_operation::devis_facturer, QStringLiteral("Transformation de devis en facture")},
        {types_operation::facture_creer, QStringLiteral("Facture")},
        {types_operation::facture_payer, QStringLiteral("Paiement de facture")},
        {types_operation::document_annuler, QStringLiteral("Annulation de document")},
        {types_operation::rappel_enregistrer, QStringLiteral("Rappel client")},
        {types_operation::bien_creer, QStringLiteral("Nouveau bien")},
        {types_operation::bien_modifier, QStringLiteral("Modification de bien")},
        {types_operation::bien_supprimer, QStringLiteral("Suppression de bien")},
        {types_operation::bien_vendre, QStringLiteral("Vente de bien")},
        {types_operation::bien_vente_payer, QStringLiteral("Paiement de vente de bien")},
        {types_operation::bien_vente_annuler, QStringLiteral("Annulation de vente de bien")},
        {types_operation::location_creer, QStringLiteral("Location")},
        {types_operation::location_resilier, QStringLiteral("Résiliation de location")},
        {types_operation::echeance_payer, QStringLiteral("Encaissement de loyer")},
        {types_operation::produit_creer, QStringLiteral("Nouveau produit")},
        {types_operation::produit_modifier, QStringLiteral("Modification de produit")},
        {types_operation::client_creer, QStringLiteral("Nouveau client")},
        {types_operation::client_modifier, QStringLiteral("Modification de client")},
        {types_operation::categorie_creer, QStringLiteral("Nouvelle catégorie")},
        {types_operation::depense_creer, QStringLiteral("Dépense")},
        {types_operation::paiement_client_creer, QStringLiteral("Encaissement de crédit client")},
        {types_operation::transfert_creer, QStringLiteral("Nouveau transfert de stock")},
        {types_operation::transfert_envoyer, QStringLiteral("Envoi d'un transfert de stock")},
        {types_operation::transfert_recevoir, QStringLiteral("Réception d'un transfert de stock")},
        {types_operation::transfert_annuler, QStringLiteral("Annulation d'un transfert de stock")},
        {types_operation::budget_decision, QStringLiteral("Décision sur un budget")},
        {types_operation::projet_decision, QStringLiteral("Décision sur un projet")},
        {types_operation::regularisation_decision, QStringLiteral("Décision sur une correction de clôture")},
        {types_operation::notification_lire, QStringLiteral("Notification lue")},
        {types_operation::notification_tout_lire, QStringLiteral("Notifications lues")},
        {types_operation::versement_creer, QStringLiteral("Versement de caisse")},
        {types_operation::coffre_operer, QStringLiteral("Opération sur un coffre")},
        {types_operation::coffre_decider, QStringLiteral("Décision sur une demande de coffre")},
        {types_operation::guichet_operer, QStringLiteral("Opération sur un guichet")},
        {types_operation::compte_operer, QStringLiteral("Opération sur un compte (banque, caisse centrale)")},
        {types_operation::compte_decider, QStringLiteral("Décision sur une demande de compte")},
        {types_operation::mandat_demander, QStringLiteral("Demande de mandat d inventaire")},
        {types_operation::mandat_decider, QStringLiteral("Décision sur un mandat d inventaire")},
        {types_operation::mandat_cloturer, QStringLiteral("Clôture d un mandat d inventaire")},
        {types_operation::commandeclient_accepter, QStringLiteral("Acceptation d une commande client")},
        {types_operation::commandeclient_refuser, QStringLiteral("Refus d une commande client")},
    };
    return table;
}

// Maps refusal codes to what the user can do next. The sentences that end by suggesting another
// try belong to causes that can be put right, such as a missing right or too little stock. The
// others say that the item is gone or is already on the server.
const QHash<QString, QString> &conseils()
{
    // Shared by four codes, introuvable, client_inconnu, produit_inconnu and bien_inconnu, which
    // leave the user in the same situation whichever linked item is missing.
    const QString lienDisparu = QStringLiteral("Un élément lié à cette opération n'existe plus sur le serveur.");
    static const QHash<QString, QString> table = {
        {QStringLiteral("droit_insuffisant"),
         QStringLiteral("Votre compte n'a pas ce droit. Demandez à l'administrateur de l'accorder, puis réessayez.")},
        {QStringLiteral("stock_insuffisant"),
         QStringLiteral("Le stock du serveur est insuffisant. Rentrez du stock (livraison, inventaire) puis réessayez.")},
        {QStringLiteral("bien_non_disponible"), QStringLiteral("Ce bien n'est plus disponible (déjà vendu ou loué).")},
        {QStringLiteral("deja_existant"),
         QStringLiteral("Cet élément existe déjà sur le serveur : inutile de le renvoyer, vous pouvez abandonner.")},
        {QStringLiteral("introuvable"), lienDisparu},
        {QStringLiteral("client_inconnu"), lienDisparu},
        {QStringLiteral("produit_inconnu"), lienDisparu},
        {QStringLiteral("bien_inconnu"), lienDisparu},
    };
    return table;
}

} // namespace

QString libelleOperation(const QString &type)
{
    // The iterator is compared with the end of the same table, since libelles() returns a
    // reference to one object and not a fresh copy.
    if (const auto trouve = libelles().constFind(type); trouve != libelles().constEnd())
        return *trouve;
    // Works on a copy, as type is const. Dots and underscores become spaces and only the first
    // letter is raised: an unlisted "stock.ajuster_lot" gives "Stock ajuster lot".
    QString libelle = type;
    libelle.replace(QLatin1Char('.'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    // An empty type stays empty; without this test, index 0 would be out of range.
    if (!libelle.isEmpty())
        libelle[0] = libelle[0].toUpper();
    return libelle;
}

// An empty code, which the card passes when the row has none, is looked up like any other and gets
// the general advice. That advice mentions the server's message "below", so the caller has to show
// the message under it.
QString conseilRefus(const QString &code)
{
    return conseils().value(
        code, QStringLiteral("Vérifiez le message du serveur ci-dessous, puis réessayez ou abandonnez."));
}
