#include "sync/textes_en_ligne.h"

#include "domain/monnaie.h"
#include "src/services/api_exception.h"
#include "src/services/message_utilisateur.h"
#include "src/services/traduction.h"

#include <QRegularExpression>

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

QString montant(const nlohmann::ordered_json &valeur, const Monnaie &monnaie)
{
    // The online screens group digits with a plain space, as the server writes its figures.
    return monnaie.formater(monnaie.depuisServeur(valeur), {.avecSymbole = false})
        .replace(QChar(0x202F), QLatin1Char(' '));
}

QString quantite(double nombre)
{
    static const QRegularExpression zerosFinaux(QStringLiteral("\\.?0+$"));
    QString texte = QString::number(nombre, 'f', 3);
    if (texte.contains(QLatin1Char('.')))
        texte.remove(zerosFinaux);
    // -0.0001 is written -0.000 before its zeros go.
    return texte == QLatin1String("-") || texte == QLatin1String("-0") ? QStringLiteral("0") : texte;
}

QString dateCourte(const QString &texte)
{
    QString iso = texte.trimmed();
    // The server also writes a space between the date and the time.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate jour = QDate::fromString(iso, Qt::ISODate);
        if (!jour.isValid())
            return QString();
        moment = jour.startOfDay();
    }
    return dateCourte(moment);
}

QString dateCourte(const QDateTime &moment)
{
    return moment.isValid() ? moment.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
