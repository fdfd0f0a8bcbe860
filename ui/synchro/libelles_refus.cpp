#include "libelles_refus.h"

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
        {QStringLiteral("location.resilier"), QStringLiteral("Resiliation de location")},
        {QStringLiteral("echeance.payer"), QStringLiteral("Encaissement de loyer")},
        {QStringLiteral("produit.creer"), QStringLiteral("Nouveau produit")},
        {QStringLiteral("produit.modifier"), QStringLiteral("Modification de produit")},
        {QStringLiteral("client.creer"), QStringLiteral("Nouveau client")},
        {QStringLiteral("client.modifier"), QStringLiteral("Modification de client")},
        {QStringLiteral("categorie.creer"), QStringLiteral("Nouvelle categorie")},
        {QStringLiteral("depense.creer"), QStringLiteral("Depense")},
        {QStringLiteral("paiement_client.creer"), QStringLiteral("Encaissement de credit client")},
        {QStringLiteral("transfert.creer"), QStringLiteral("Nouveau transfert de stock")},
        {QStringLiteral("transfert.envoyer"), QStringLiteral("Envoi d'un transfert de stock")},
        {QStringLiteral("transfert.recevoir"), QStringLiteral("Reception d'un transfert de stock")},
        {QStringLiteral("transfert.annuler"), QStringLiteral("Annulation d'un transfert de stock")},
        {QStringLiteral("budget.decision"), QStringLiteral("Decision sur un budget")},
        {QStringLiteral("projet.decision"), QStringLiteral("Decision sur un projet")},
        {QStringLiteral("regularisation.decision"), QStringLiteral("Decision sur une correction de cloture")},
        {QStringLiteral("notification.lire"), QStringLiteral("Notification lue")},
        {QStringLiteral("notification.tout_lire"), QStringLiteral("Notifications lues")},
        {QStringLiteral("versement.creer"), QStringLiteral("Versement de caisse")},
        {QStringLiteral("coffre.operer"), QStringLiteral("Operation sur un coffre")},
        {QStringLiteral("coffre.decider"), QStringLiteral("Decision sur une demande de coffre")},
        {QStringLiteral("guichet.operer"), QStringLiteral("Operation sur un guichet")},
        {QStringLiteral("compte.operer"), QStringLiteral("Operation sur un compte (banque, caisse centrale)")},
        {QStringLiteral("compte.decider"), QStringLiteral("Decision sur une demande de compte")},
        {QStringLiteral("mandat.demander"), QStringLiteral("Demande de mandat d inventaire")},
        {QStringLiteral("mandat.decider"), QStringLiteral("Decision sur un mandat d inventaire")},
        {QStringLiteral("mandat.cloturer"), QStringLiteral("Cloture d un mandat d inventaire")},
        {QStringLiteral("commandeclient.accepter"), QStringLiteral("Acceptation d une commande client")},
        {QStringLiteral("commandeclient.refuser"), QStringLiteral("Refus d une commande client")},
    };
    return table;
}

const QHash<QString, QString> &conseils()
{
    const QString lienDisparu = QStringLiteral("Un element lie a cette operation n'existe plus sur le serveur.");
    static const QHash<QString, QString> table = {
        {QStringLiteral("droit_insuffisant"),
         QStringLiteral("Votre compte n'a pas ce droit. Demandez a l'administrateur de l'accorder, puis reessayez.")},
        {QStringLiteral("stock_insuffisant"),
         QStringLiteral("Le stock du serveur est insuffisant. Rentrez du stock (livraison, inventaire) puis reessayez.")},
        {QStringLiteral("bien_non_disponible"), QStringLiteral("Ce bien n'est plus disponible (deja vendu ou loue).")},
        {QStringLiteral("deja_existant"),
         QStringLiteral("Cet element existe deja sur le serveur : inutile de le renvoyer, vous pouvez abandonner.")},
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
        code, QStringLiteral("Verifiez le message du serveur ci-dessous, puis reessayez ou abandonnez."));
}
