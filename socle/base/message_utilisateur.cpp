/*
 * Turns a failure into the sentence shown to the user. messageUtilisateur tests the types in turn:
 * three exceptions speak with their own message, an ApiException goes through the table of codes
 * and the 429 case before its own message, and the rest get a general sentence. messageEchec
 * rethrows a stored failure to find its type, then passes it on or returns its message directly.
 */
#include "socle/base/message_utilisateur.h"

#include "socle/base/api_exception.h"
#include "data/base_illisible_exception.h"
#include "socle/base/session_exceptions.h"

#include <QHash>

namespace {

const QHash<QString, QString> &textesParCode()
{
    static const QHash<QString, QString> textes = {
        {QStringLiteral("email_deja_utilise"), QStringLiteral("Cet e-mail est déjà utilisé par une société.")},
        {QStringLiteral("code_invalide"), QStringLiteral("Code incorrect.")},
        {QStringLiteral("code_expire"), QStringLiteral("Ce code a expiré : demandez-en un nouveau.")},
        {QStringLiteral("trop_de_tentatives"), QStringLiteral("Trop de tentatives : demandez un nouveau code.")},
        {QStringLiteral("trop_de_renvois"), QStringLiteral("Trop de demandes de code. Réessayez plus tard.")},
        {QStringLiteral("trop_tot"), QStringLiteral("Patientez quelques secondes avant de redemander un code.")},
        {QStringLiteral("empreinte_invalide"),
         QStringLiteral("Connexion par empreinte expirée : connectez-vous avec votre mot de passe puis réactivez "
                        "l'empreinte.")},
        {QStringLiteral("identifiants_invalides"),
         QStringLiteral("Identifiant ou mot de passe incorrect. Vérifiez votre saisie ; si vous n'avez pas encore de "
                        "compte, créez votre société.")},
    };
    return textes;
}

} // namespace

QString messageUtilisateur(const std::exception &erreur)
{
    if (const auto *societe = dynamic_cast<const SocieteDifferenteException *>(&erreur))
        return societe->message();
    if (const auto *empreinte = dynamic_cast<const EmpreinteException *>(&erreur))
        return empreinte->message();
    // Says what is wrong with the device's data, which the reset mends.
    if (const auto *base = dynamic_cast<const BaseIllisibleException *>(&erreur))
        return base->message();
    const auto *api = dynamic_cast<const ApiException *>(&erreur);
    if (!api)
        return QStringLiteral("Une erreur inattendue est survenue.");
    if (const auto code = api->codeErreur()) {
        const auto texte = textesParCode().constFind(*code);
        // A code the table does not hold falls through to the status test and then to the
        // exception's own message.
        if (texte != textesParCode().cend())
            return *texte;
    }
    // A 429 with the code "trop_tot" has already returned the table's text and does not get here.
    if (api->statut() == 429)
        return QStringLiteral("Trop de tentatives. Réessayez dans une minute.");
    return api->message();
}

QString messageEchec(const std::exception_ptr &echec)
{
    try {
        // echec must hold an exception: rethrowing a null pointer is undefined.
        std::rethrow_exception(echec);
    } catch (const ApiException &erreur) {
        // Caught before its base class OrvantisException, whose handler would return the raw
        // message and skip the table of codes.
        return messageUtilisateur(erreur);
    } catch (const OrvantisException &erreur) {
        return erreur.message();
    } catch (const std::exception &erreur) {
        return messageUtilisateur(erreur);
    } catch (...) {
        // A bare std::exception matches none of the casts, which gives the general sentence.
        return messageUtilisateur(std::exception());
    }
}
