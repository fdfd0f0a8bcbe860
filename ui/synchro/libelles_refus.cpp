#include "ui/synchro/libelles_refus.h"

#include <QHash>

namespace {

const QHash<QString, QString> &libelles()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("vente.creer"), QStringLiteral("Vente")},
        {QStringLiteral("vente.annuler"), QStringLiteral("Annulation de vente")},
        {QStringLiteral("session.ouvrir"), QStringLiteral("Ouverture de caisse")},
        {QStringLiteral("session.fermer"), QStringLiteral("Fermeture de caisse")},
        {QStringLiteral("devis.creer"), QStringLiteral("Devis")},
        {QStringLiteral("devis.facturer"), QStringLiteral("Transformation de devis en facture")},
        {QStringLiteral("facture.creer"), QStringLiteral("Facture")},
        {QStringLiteral("facture.payer"), QStringLiteral("Paiement de facture")},
        {QStringLiteral("document.annuler"), QStringLiteral("Annulation de document")},
        {QStringLiteral("rappel.enregistrer"), QStringLiteral("Rappel client")},
        {QStringLiteral("bien.creer"), QStringLiteral("Nouveau bien")},
        {QStringLiteral("bien.modifier"), QStringLiteral("Modification de bien")},
        {QStringLiteral("bien.supprimer"), QStringLiteral("Suppression de bien")},
        {QStringLiteral("bien.vendre"), QStringLiteral("Vente de bien")},
        {QStringLiteral("bien.vente_payer"), QStringLiteral("Paiement de vente de bien")},
        {QStringLiteral("bien.vente_annuler"), QStringLiteral("Annulation de vente de bien")},
        {QStringLiteral("location.creer"), QStringLiteral("Location")},
        {QStringLiteral("location.resilier"), QStringLiteral("Résiliation de location")},
        {QStringLiteral("echeance.payer"), QStringLiteral("Encaissement de loyer")},
        {QStringLiteral("produit.creer"), QStringLiteral("Nouveau produit")},
        {QStringLiteral("produit.modifier"), QStringLiteral("Modification de produit")},
        {QStringLiteral("client.creer"), QStringLiteral("Nouveau client")},
        {QStringLiteral("client.modifier"), QStringLiteral("Modification de client")},
        {QStringLiteral("categorie.creer"), QStringLiteral("Nouvelle catégorie")},
        {QStringLiteral("depense.creer"), QStringLiteral("Dépense")},
        {QStringLiteral("paiement_client.creer"), QStringLiteral("Encaissement de crédit client")},
        {QStringLiteral("transfert.creer"), QStringLiteral("Nouveau transfert de stock")},
        {QStringLiteral("transfert.envoyer"), QStringLiteral("Envoi d'un transfert de stock")},
        {QStringLiteral("transfert.recevoir"), QStringLiteral("Réception d'un transfert de stock")},
        {QStringLiteral("transfert.annuler"), QStringLiteral("Annulation d'un transfert de stock")},
        {QStringLiteral("budget.decision"), QStringLiteral("Décision sur un budget")},
        {QStringLiteral("projet.decision"), QStringLiteral("Décision sur un projet")},
        {QStringLiteral("regularisation.decision"), QStringLiteral("Décision sur une correction de clôture")},
        {QStringLiteral("notification.lire"), QStringLiteral("Notification lue")},
        {QStringLiteral("notification.tout_lire"), QStringLiteral("Notifications lues")},
        {QStringLiteral("versement.creer"), QStringLiteral("Versement de caisse")},
        {QStringLiteral("coffre.operer"), QStringLiteral("Opération sur un coffre")},
        {QStringLiteral("coffre.decider"), QStringLiteral("Décision sur une demande de coffre")},
        {QStringLiteral("guichet.operer"), QStringLiteral("Opération sur un guichet")},
        {QStringLiteral("compte.operer"), QStringLiteral("Opération sur un compte (banque, caisse centrale)")},
        {QStringLiteral("compte.decider"), QStringLiteral("Décision sur une demande de compte")},
        {QStringLiteral("mandat.demander"), QStringLiteral("Demande de mandat d inventaire")},
        {QStringLiteral("mandat.decider"), QStringLiteral("Décision sur un mandat d inventaire")},
        {QStringLiteral("mandat.cloturer"), QStringLiteral("Clôture d un mandat d inventaire")},
        {QStringLiteral("commandeclient.accepter"), QStringLiteral("Acceptation d une commande client")},
        {QStringLiteral("commandeclient.refuser"), QStringLiteral("Refus d une commande client")},
    };
    return table;
}

const QHash<QString, QString> &conseils()
{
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
    if (const auto trouve = libelles().constFind(type); trouve != libelles().constEnd())
        return *trouve;
    QString libelle = type;
    libelle.replace(QLatin1Char('.'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!libelle.isEmpty())
        libelle[0] = libelle[0].toUpper();
    return libelle;
}

QString conseilRefus(const QString &code)
{
    return conseils().value(
        code, QStringLiteral("Vérifiez le message du serveur ci-dessous, puis réessayez ou abandonnez."));
}
