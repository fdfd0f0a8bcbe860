/*
 * Turns server replies and failed calls into screen texts, leaving the layout of money, numbers
 * and dates to Monnaie and FormatFr. A text date is parsed first, then handed to the QDateTime
 * overload, so both forms go through the same local-day conversion.
 */
#include "sync/textes_en_ligne.h"

#include "domain/format_fr.h"
#include "domain/monnaie.h"
#include "socle/base/api_exception.h"
#include "socle/base/message_utilisateur.h"
#include "socle/base/traduction.h"

QString messageEnLigne(const std::exception_ptr &erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const ApiException &api) {
        if (api.reseau())
            return traduction::tr(QStringLiteral("Une connexion Internet est nécessaire pour cet écran."));
    } catch (...) {
    }
    // Also reached by an ApiException that is not a network failure: its catch block ends without
    // returning.
    return messageEchec(erreur);
}

QString messageAction(const nlohmann::ordered_json &reponse, const QString &succes)
{
    // A missing key, or a value other than true, counts as done at once.
    const auto attente = reponse.find("en_attente");
    if (attente != reponse.end() && *attente == true)
        return traduction::tr(QStringLiteral("Enregistré : sera envoyé dès le retour de la connexion."));
    return succes;
}

QString montant(const nlohmann::ordered_json &valeur, const Monnaie &monnaie)
{
    return monnaie.formater(monnaie.depuisServeur(valeur));
}

QString quantite(double nombre)
{
    return FormatFr::reel(nombre, 3);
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
        // Start of the local day, so the toLocalTime() in the other overload keeps the date.
        moment = jour.startOfDay();
    }
    return dateCourte(moment);
}

QString dateCourte(const QDateTime &moment)
{
    return moment.isValid() ? FormatFr::date(moment.toLocalTime().date()) : QString();
}
