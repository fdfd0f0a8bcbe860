#include "ui/transferts/elements_transfert.h"

#include "sync/segment_uuid.h"
#include "ui/avance/fonctions_en_ligne.h"

namespace {

using Json = nlohmann::ordered_json;

} // namespace

QString texteDe(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

QString trajet(const Json &transfert)
{
    return texteDe(transfert, "source") + QStringLiteral(" → ") + texteDe(transfert, "destination");
}

QWidget *pastilleStatut(const Json &transfert)
{
    auto *pastille = new Pastille(texteDe(transfert, "statut_libelle"), couleurStatut(texteDe(transfert, "statut")),
                                 allureEnLigne);
    pastille->setObjectName(QStringLiteral("statut"));
    return pastille;
}

QString cheminTransfert(const QString &uuid)
{
    return QStringLiteral("/transferts/") + segmentUuid(uuid);
}
