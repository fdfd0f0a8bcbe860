/*
 * Copies one answer of the server into the local tables in a fixed order: company, currencies, VAT
 * rates, payment means, settings, rights, then the list of tables to pull. Currencies, rates and
 * payment means are replaced as whole lists, while settings are merged key by key. The outbox is
 * consulted first, and what a pending operation changes is left as it stands locally. A member of
 * the wrong shape throws, possibly after earlier steps have written, so the caller's transaction
 * has to be rolled back on an exception.
 */
#include "sync/appliquer_referentiels.h"
#include "data/operations_en_attente.h"

#include "data/app_database.h"
#include "data/donnees_exception.h"
#include "data/donnees_serveur.h"
#include "domain/monnaie.h"

#include <QSet>

#include <map>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

// Declared as not returning because its callers go on to use the value they have just checked,
// with no else branch.
[[noreturn]] void refuser(const QString &raison)
{
    throw DonneesException(DonneesServeur::codeRefus, QStringLiteral("Référentiels du serveur illisibles : ") + raison);
}

QString nomMembre(const char *cle)
{
    return QStringLiteral("« %1 »").arg(QString::fromUtf8(cle));
}

// The member when it is an object; none when it is absent.
const Json *objetOptionnel(const Json &parent, const char *cle)
{
    const auto membre = parent.find(cle);
    if (membre == parent.end())
        return nullptr;
    // Only a missing key counts as absent: a member present with the value null is refused here,
    // and so is a list.
    if (!membre->is_object())
        refuser(nomMembre(cle) + QStringLiteral(" n'est pas un objet."));
    return &*membre;
}

// An absent list is an empty one.
const Json &liste(const Json &parent, const char *cle)
{
    // Static because a reference to it is returned: a local empty array would be gone before the
    // caller's loop reads it.
    static const Json vide = Json::array();
    const auto membre = parent.find(cle);
    if (membre == parent.end())
        return vide;
    if (!membre->is_array())
        refuser(nomMembre(cle) + QStringLiteral(" n'est pas une liste."));
    return *membre;
}

// The condition is pasted into the SQL, so it must be fixed text holding exactly one "?"; the
// value to compare goes through the argument, which is bound. Operations in a state other than the
// two listed do not count as pending.
bool operationEnAttente(AppDatabase &base, const QString &conditionType, const QString &argument)
{
    return !base.requeteSql(QStringLiteral("SELECT 1 FROM outbox_ops WHERE ") + conditionType
                                + QStringLiteral(" AND etat IN ('en_attente', 'a_reessayer') LIMIT 1"),
                            {argument})
                .empty();
}

// The dot belongs to the pattern: "tva" looks for "tva.%", so a type that merely starts with the
// same letters does not hold the list back.
bool familleEnAttente(AppDatabase &base, const char *prefixe)
{
    return operationEnAttente(base, QStringLiteral("type LIKE ?"), QString::fromUtf8(prefixe) + QStringLiteral(".%"));
}

// Active unless told otherwise: a missing member, null or the text "0" all give true. The number
// needs its own test because nlohmann never finds 0 equal to false.
bool actif(const Json &element)
{
    const auto membre = element.find("actif");
    if (membre == element.end())
        return true;
    return !(*membre == false || (membre->is_number() && *membre == 0));
}

// Meant for values where nothing sent means zero, as with a VAT rate; a currency's conversion rate
// falls back to 1 instead.
double nombreOuZero(const DonneesServeur &lu, const char *cle)
{
    return lu.nombre(cle).value_or(0.0);
}

// The stored form is JSON, not bare text: the string abc is kept with its quotes, as "abc", and
// the number 5 as 5. Readers have to parse it back.
QString texteJson(const Json &valeur)
{
    return QString::fromStdString(valeur.dump());
}

// Replaces a whole table from its list, one plain insert per element; a code
// given twice is refused rather than left to the key's constraint.
template<class Ecrire>
void remplacer(AppDatabase &base, const Table &table, const Json &elements, const char *nomListe, const char *cleCode,
               Ecrire ecrire)
{
    // Emptied before the elements are read, so an empty or absent list leaves an empty table, and
    // a refusal further down relies on the caller's rollback to bring the rows back.
    base.supprimerTout(table);
    QSet<QString> codes;
    for (const Json &element : elements) {
        if (!element.is_object())
            refuser(QStringLiteral("un élément de ") + nomMembre(nomListe) + QStringLiteral(" n'est pas un objet."));
        const DonneesServeur lu(element, {});
        const QString code = lu.texteRequis(cleCode);
        // Codes are compared as exact text: "EUR" twice is refused, "EUR" and "eur" pass as two
        // codes.
        if (codes.contains(code))
            refuser(QStringLiteral("le code « %1 » figure deux fois dans ").arg(code) + nomMembre(nomListe)
                    + QLatin1Char('.'));
        // Noted before the callback runs, so a code the callback chooses not to insert still
        // counts when it comes a second time.
        codes.insert(code);
        ecrire(lu, element, code);
    }
}

// Turns a stored currency back into an insertable row, since the table has been emptied by the
// time it is needed. A column left out here would not survive for a currency that is kept.
DevisesLocalesCompanion ligneDevise(const DeviseLocale &devise)
{
    return {.codeIso = devise.codeIso(),
            .symbole = devise.symbole(),
            .libelle = devise.libelle(),
            .decimales = devise.decimales(),
            .tauxConversion = devise.tauxConversion(),
            .actif = devise.actif()};
}

// A currency whose decimals no amount can be counted in keeps its stored row:
// written, it would stop every page of the pull and every sale.
void appliquerDevises(AppDatabase &base, const Json &devises)
{
    // Has to be read before remplacer, which empties the table as its first step.
    std::map<QString, DeviseLocale> enregistrees;
    for (const DeviseLocale &devise : base.selectionner(base.devisesLocales()))
        enregistrees.emplace(devise.codeIso(), devise);
    remplacer(base, base.devisesLocales(), devises, "devises", "code_iso",
              [&](const DonneesServeur &lu, const Json &element, const QString &code) {
                  const qint64 decimales = lu.nombreTronque("decimales", 0);
                  // Both bounds are accepted: 0 and decimalesMax pass, -1 and decimalesMax + 1 do
                  // not.
                  if (decimales < 0 || decimales > Monnaie::decimalesMax) {
                      const auto gardee = enregistrees.find(code);
                      base.journaliser(QStringLiteral("Devise « %1 » refusée : %2 décimales, de 0 à %3 attendues ; %4")
                                           .arg(code)
                                           .arg(decimales)
                                           .arg(Monnaie::decimalesMax)
                                           .arg(gardee != enregistrees.end()
                                                    ? QStringLiteral("la devise enregistrée est gardée.")
                                                    : QStringLiteral("elle n'est pas enregistrée.")),
                                       QStringLiteral("erreur"));
                      // The old row goes back whole, with its stored symbol, rate and active flag
                      // rather than those just sent. The return that follows ends this element
                      // only; the next currencies are still handled.
                      if (gardee != enregistrees.end())
                          base.inserer(base.devisesLocales(), ligneDevise(gardee->second));
                      return;
                  }
                  base.inserer(base.devisesLocales(),
                               DevisesLocalesCompanion{.codeIso = code,
                                                       .symbole = lu.texteRequis("symbole"),
                                                       .libelle = lu.texteRequis("libelle"),
                                                       .decimales = decimales,
                                                       .tauxConversion = lu.nombre("taux_conversion").value_or(1.0),
                                                       .actif = actif(element)});
              });
}

// Swaps the company row for the one received, unless a change of it is waiting to be sent. The
// code and name are required before anything is deleted, so a record lacking one of them throws
// with the old row still in place.
void appliquerSociete(AppDatabase &base, const Json &societe)
{
    const DonneesServeur lu(societe, {});
    const QString code = lu.texteRequis("code");
    const QString nom = lu.texteRequis("nom");
    SocietesLocalesCompanion ligne = SocietesLocalesCompanion::insert(code, nom,
                                                                      {.deviseBase = lu.texte("devise_base"),
                                                                       .pays = lu.texte("pays"),
                                                                       .adresse = lu.texte("adresse"),
                                                                       .telephone = lu.texte("telephone"),
                                                                       .email = lu.texte("email"),
                                                                       .piedTicket = lu.texte("pied_ticket"),
                                                                       .logoHash = lu.texte("logo_hash")});
    const std::optional<QString> logo = lu.texte("logo");
    // Matches one exact type, not a family: other pending operations do not protect the company
    // row.
    if (!operationEnAttente(base, QStringLiteral("type = ?"), QStringLiteral("societe.modifier"))) {
        // Read before the table is emptied, as the stored logo may have to be carried over into
        // the new row.
        const auto actuelle = base.premier(base.societesLocales());
        // The presence of the key decides, not its value: a logo member that is sent replaces the
        // stored image. Without the member, the stored image is kept only if a hash came along;
        // with neither, the logo is cleared.
        if (societe.contains("logo"))
            ligne.logoBase64 = logo;
        else if (ligne.logoHash.valeur() && actuelle)
            // The server leaves the logo out when the workstation holds its hash.
            ligne.logoBase64 = actuelle->logoBase64();
        else
            ligne.logoBase64 = std::nullopt;
        // The table is emptied rather than updated by code: if the code changed, an update would
        // leave the former row beside the new one, and premier could return either.
        base.supprimerTout(base.societesLocales());
        base.inserer(base.societesLocales(), ligne);
    }
    // Outside the test above: the code is recorded even when the row itself is held back.
    base.ecrireEtat(QStringLiteral("societe_code"), code);
}

// Gathers the settings that pending operations define, from the "cle" member of each payload.
QSet<QString> clesParametresEnAttente(AppDatabase &base)
{
    QSet<QString> cles;
    const auto operations = base.selectionner(
        base.outboxOps(),
        {.condition = base.outboxOps().type().egal(QStringLiteral("parametre.definir"))
             && operationsEnAttente(base.outboxOps())});
    for (const auto &operation : operations) {
        // Parsing with exceptions turned off gives a discarded value for a broken payload; it is
        // not an object, so that operation is passed over and protects no key.
        const Json payload = Json::parse(operation.payload().toStdString(), nullptr, false);
        if (payload.is_object() && payload.contains("cle") && payload.at("cle").is_string())
            cles.insert(QString::fromStdString(payload.at("cle").get<std::string>()));
    }
    return cles;
}

// Merges instead of replacing: a setting missing from "valeurs" keeps its local row. With {"a": 1,
// "b": 2} received and an operation pending on "a", only "b" is written.
void appliquerParametres(AppDatabase &base, const Json &parametres)
{
    const QSet<QString> enAttente = clesParametresEnAttente(base);
    if (const Json *valeurs = objetOptionnel(parametres, "valeurs"))
        for (const auto &[cle, valeur] : valeurs->items()) {
            const QString nom = QString::fromStdString(cle);
            if (!enAttente.contains(nom))
                base.insererOuMettreAJour(base.parametresLocaux(),
                                          ParametresLocauxCompanion::insert(nom, texteJson(valeur)));
        }
    const auto catalogue = parametres.find("catalogue");
    // Absent or null, the catalogue stored earlier stays. Pending settings have no bearing on it.
    if (catalogue != parametres.end() && !catalogue->is_null())
        base.ecrireEtat(QStringLiteral("parametres_catalogue"), texteJson(*catalogue));
}

// Takes a pointer because absence has a meaning here: with no rights received, the table ends up
// empty and the system flag is "0". Rights of an earlier answer are never kept.
void appliquerDroits(AppDatabase &base, const Json *droits)
{
    base.supprimerTout(base.droitsLocaux());
    bool systeme = false;
    if (droits) {
        for (const Json &permission : liste(*droits, "permissions")) {
            if (!permission.is_string())
                refuser(QStringLiteral("une permission n'est pas un texte."));
            // An upsert, so a permission listed twice is harmless, unlike a code given twice in
            // the lists above.
            base.insererOuMettreAJour(
                base.droitsLocaux(),
                DroitsLocauxCompanion::insert(QString::fromStdString(permission.get<std::string>())));
        }
        const auto membre = droits->find("systeme");
        // Only the boolean true counts; the number 1 or the text "true" leaves the flag off.
        systeme = membre != droits->end() && *membre == true;
    }
    base.ecrireEtat(QStringLiteral("groupe_systeme"), systeme ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

// Absence is not treated alike everywhere: a missing company or settings member changes nothing, a
// missing list empties its table, and missing rights withdraw them all.
void appliquerReferentiels(AppDatabase &base, const nlohmann::ordered_json &referentiels)
{
    if (!referentiels.is_object())
        refuser(QStringLiteral("la réponse n'est pas un objet."));

    if (const Json *societe = objetOptionnel(referentiels, "societe"))
        appliquerSociete(base, *societe);

    // Looked up before any list is written.
    const bool devisesEnAttente = familleEnAttente(base, "devise");
    const bool tvasEnAttente = familleEnAttente(base, "tva");
    const bool moyensEnAttente = familleEnAttente(base, "moyen_paiement");

    // One pending operation of the family holds back the whole list, not just the row it touches;
    // the other two lists are decided separately.
    if (!devisesEnAttente)
        appliquerDevises(base, liste(referentiels, "devises"));
    if (!tvasEnAttente)
        remplacer(base, base.tvasLocales(), liste(referentiels, "tvas"), "tvas", "code",
                  [&](const DonneesServeur &lu, const Json &element, const QString &code) {
                      base.inserer(
                          base.tvasLocales(),
                          TvasLocalesCompanion::insert(code, nombreOuZero(lu, "taux"), {.actif = actif(element)}));
                  });
    if (!moyensEnAttente)
        remplacer(base, base.moyensPaiementLocaux(), liste(referentiels, "moyens_paiement"), "moyens_paiement", "code",
                  [&](const DonneesServeur &lu, const Json &element, const QString &code) {
                      base.inserer(base.moyensPaiementLocaux(),
                                   MoyensPaiementLocauxCompanion::insert(
                                       code, lu.texteRequis("nom"),
                                       {.actif = actif(element), .ordre = lu.nombreTronque("ordre", 0)}));
                  });

    if (const Json *parametres = objetOptionnel(referentiels, "parametres"))
        appliquerParametres(base, *parametres);

    // Called even when the member is absent, so that the former rights are cleared.
    appliquerDroits(base, objetOptionnel(referentiels, "droits"));

    // Anything but an array is ignored rather than refused, and the list stored earlier remains.
    const auto tables = referentiels.find("tables_pull");
    if (tables != referentiels.end() && tables->is_array())
        base.ecrireEtat(QStringLiteral("tables_pull"), texteJson(*tables));
}
