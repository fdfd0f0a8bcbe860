/*
 * Turns the JSON of a server transfer into its route text and its status pill.
 */
#include "ui/transferts/elements_transfert.h"

#include "ui/commun/champs_reponse.h"
#include "ui/commun/fonctions_en_ligne.h"

namespace {

using Json = nlohmann::ordered_json;

} // namespace

QString trajet(const Json &transfert)
{
    return champs_reponse::texte(transfert, "source") + QStringLiteral(" → ") + champs_reponse::texte(transfert, "destination");
}

QWidget *pastilleStatut(const Json &transfert)
{
    // The wording is the server's label, while the colour follows the status code.
    auto *pastille = new Pastille(champs_reponse::texte(transfert, "statut_libelle"), couleurStatut(champs_reponse::texte(transfert, "statut")),
                                 allureEnLigne);
    pastille->setObjectName(QStringLiteral("statut"));
    return pastille;
}
