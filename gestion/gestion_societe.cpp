/*
 * Applies a partial change to the single company row. modifierSociete checks the right, reads the
 * stored row, and merges the given fields over it into a full set of values, each validated before
 * anything is written. The fields that really differ go into a separate map, which becomes the
 * operation's payload, while the full set updates the local row. The row as read beforehand serves
 * both as the fallback for absent keys and as the undo snapshot.
 */
#include "gestion/gestion_societe.h"

#include "gestion/adresse_email.h"
#include "data/app_database.h"
#include "gestion/champs_modifiables.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "data/instantane_annulation.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = ContexteLocal::Json;

// Counted in decoded bytes, not base64 characters: 300,000 bytes arrive as 400,000 characters. A
// logo of exactly this size still passes.
constexpr qsizetype logoMax = 300'000;

// Looks at the leading signature bytes alone; the picture itself is not decoded.
bool estImage(const QByteArray &octets)
{
    const bool png = octets.size() > 8 && octets.startsWith("\x89\x50\x4E\x47");
    const bool jpeg = octets.size() > 3 && octets.startsWith("\xFF\xD8\xFF");
    return png || jpeg;
}

void verifierLogo(const QString &base64)
{
    // The abort option makes a stray character an error; the default decoding would skip it and
    // hand back other bytes than those sent.
    const auto decode = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decode)
        throw GestionException(QStringLiteral("logo_invalide"), QStringLiteral("Le logo n'est pas une image valide."));
    if (decode.decoded.size() > logoMax)
        throw GestionException(QStringLiteral("logo_trop_gros"), QStringLiteral("Le logo dépasse 300 Ko."));
    if (!estImage(decode.decoded))
        throw GestionException(QStringLiteral("logo_invalide"),
                               QStringLiteral("Le logo doit être une image PNG ou JPEG."));
}

} // namespace

// Keeps a reference to the context, which must outlive this object.
GestionSociete::GestionSociete(const ContexteLocal &contexte)
    : _contexte(contexte)
{
}

void GestionSociete::modifierSociete(const Json &champs)
{
    _contexte.exiger({droits::societe_edit});
    AppDatabase &db = _contexte.base();
    const auto &table = db.societesLocales();
    const auto trouvee = db.premier(table);
    if (!trouvee)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Société introuvable."));
    const SocieteLocale &avant = *trouvee;
    const QStringList permis = {QStringLiteral("nom"),   QStringLiteral("adresse"),     QStringLiteral("telephone"),
                                QStringLiteral("email"), QStringLiteral("pied_ticket"), QStringLiteral("logo_base64")};
    exigerChampsModifiables(champs, permis);
    // Must come before the reads below: the two-argument texteChamp gives none for a number or a
    // list, which would then clear the field.
    exigerTextes(champs, permis);

    const auto donne = [&](const char *cle) { return champs.contains(cle); };
    // An absent key keeps the stored value, while null or a blank text gives none and so clears
    // the field.
    const auto nettoye = [&](const char *cle, const std::optional<QString> &stocke) {
        return donne(cle) ? texteNettoye(texteChamp(champs, cle)) : stocke;
    };

    // A null name becomes an empty text and fails the length check, so the name cannot be cleared.
    const QString nom = donne("nom") ? texteChamp(champs, "nom").value_or(QString()).trimmed() : avant.nom();
    if (nom.size() < 2)
        throw GestionException(QStringLiteral("nom_requis"), QStringLiteral("Le nom doit contenir au moins 2 caractères."));
    const auto email = nettoye("email", avant.email());
    if (email && !adresseEmailValide(*email))
        throw GestionException(QStringLiteral("email_invalide"), QStringLiteral("Adresse e-mail invalide."));
    const auto logo = donne("logo_base64") ? texteChamp(champs, "logo_base64") : avant.logoBase64();
    // Null removes the logo without a check; an empty text is refused, as it holds no image
    // signature.
    if (donne("logo_base64") && logo)
        verifierLogo(*logo);
    const auto adresse = nettoye("adresse", avant.adresse());
    const auto telephone = nettoye("telephone", avant.telephone());
    const auto piedTicket = nettoye("pied_ticket", avant.piedTicket());

    Json changes = Json::object();
    if (nom != avant.nom())
        changes["nom"] = nom.toStdString();
    const std::pair<const char *, std::pair<std::optional<QString>, std::optional<QString>>> textes[] = {
        {"adresse", {adresse, avant.adresse()}},
        {"telephone", {telephone, avant.telephone()}},
        {"email", {email, avant.email()}},
        {"pied_ticket", {piedTicket, avant.piedTicket()}},
    };
    for (const auto &[cle, valeurs] : textes) {
        // A cleared field is sent as JSON null and an untouched one is left out: a stored "Rue A"
        // given as "  " yields {"adresse": null}.
        if (valeurs.first != valeurs.second)
            changes[cle] = jsonTexte(valeurs.first);
    }
    // The payload names this field "logo", unlike the "logo_base64" key it is read from.
    if (donne("logo_base64") && logo != avant.logoBase64())
        changes["logo"] = jsonTexte(logo);
    // Values equal to the stored ones record no operation.
    if (changes.empty())
        return;

    SocietesLocalesCompanion apres{.nom = nom,
                                   .adresse = adresse,
                                   .telephone = telephone,
                                   .email = email,
                                   .piedTicket = piedTicket,
                                   .logoBase64 = logo};
    _contexte.operer(types_operation::societe_modifier, Json{{"champs", changes}},
                     InstantaneAnnulation::entree(table, avant.code(), std::optional<SocieteLocale>(avant)),
                     [&] { db.mettreAJour(table, apres, table.code().egal(avant.code())); });
}
