#include "sync/textes_en_ligne.h"

#include "src/services/api_exception.h"
#include "src/services/message_utilisateur.h"
#include "src/services/traduction.h"

#include <cmath>

QString messageEnLigne(const std::exception_ptr &erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const ApiException &api) {
        if (api.reseau())
            return traduction::tr(QStringLiteral("Une connexion Internet est nécessaire pour cet écran."));
    } catch (...) {
    }
    return messageEchec(erreur);
}

QString messageAction(const nlohmann::ordered_json &reponse, const QString &succes)
{
    const auto attente = reponse.find("en_attente");
    if (attente != reponse.end() && *attente == true)
        return traduction::tr(QStringLiteral("Enregistré : sera envoyé dès le retour de la connexion."));
    return succes;
}

QString montant(double nombre)
{
    const double arrondi = std::round(nombre);
    QString chiffres = QString::number(std::abs(arrondi), 'f', 0);
    for (qsizetype position = chiffres.size() - 3; position > 0; position -= 3)
        chiffres.insert(position, QLatin1Char(' '));
    return arrondi < 0 ? QLatin1Char('-') + chiffres : chiffres;
}
