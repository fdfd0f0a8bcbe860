/*
 * Keeps the income-tax brackets and the contributions: watches them in display order, saves them
 * and deletes them. All four writes ask for the same right first. A save then checks the values,
 * picks the key, builds the server payload and passes the context a snapshot reader and a local
 * upsert. The two sides hold numbers differently: the payload carries rates as percentages and
 * amounts converted by the base currency, while the local row holds rates in thousandths of a
 * percent and amounts as they were given.
 */
#include "rh/reglages_paie.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "data/requete_surveillee.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "rh/lectures_rh.h"
#include "rh/refus_rh.h"
#include "rh/suppression_ligne.h"

#include <charconv>
#include <iterator>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

// NaN and the infinities fail the comparison too.
bool pourcentageValide(double taux)
{
    return taux >= 0 && taux <= 100;
}

// A checked percentage (0 to 100) in thousandths of a percent, rounded on the
// digits typed, halves away from zero: 0.0125 is 13 although 0.0125 × 1000
// is a hair under 12.5 in binary.
qint64 milli(double taux)
{
    // -0 would be written with its sign.
    taux += 0.0;
    char texte[64];
    // to_chars writes the shortest digits that read back as the same double, hence the digits
    // typed. The fixed format matters: 0.00001 could otherwise come out as "1e-05", which the
    // digit loops below cannot read.
    const auto fin = std::to_chars(std::begin(texte), std::end(texte), taux, std::chars_format::fixed).ptr;
    const std::string_view chiffres(texte, std::size_t(fin - texte));
    const std::size_t point = chiffres.find('.');
    const std::string_view entiers = chiffres.substr(0, point);
    // A whole rate such as 20 is written without a point; its fraction is then empty, and substr
    // is not called past the end.
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : chiffres.substr(point + 1);
    qint64 resultat = 0;
    for (char c : entiers)
        resultat = resultat * 10 + (c - '0');
    // Always three steps, with 0 for a missing digit, so the scale stays the same: 19.25 gives 19,
    // then 192, 1925 and 19250.
    for (std::size_t i = 0; i < 3; ++i)
        resultat = resultat * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    // The fourth decimal alone decides the rounding, and the carry comes with the addition: 5.4996
    // gives 5499, then 5500 because of the 6.
    if (fraction.size() > 3 && fraction[3] >= '5')
        ++resultat;
    return resultat;
}

// An absent rate stays absent in the local row, and so remains distinct from a rate of 0.
std::optional<qint64> milli(const std::optional<double> &taux)
{
    if (!taux)
        return std::nullopt;
    return milli(*taux);
}

// An absent value is sent as an explicit null, so the key is still in the payload and the server
// can tell it from 0.
Json nombreOuNull(const std::optional<double> &valeur)
{
    if (!valeur)
        return nullptr;
    return *valeur;
}

// The same rule for amounts, with the currency conversion applied only when there is an amount.
Json montantOuNull(const Monnaie &monnaie, const std::optional<qint64> &montant)
{
    if (!montant)
        return nullptr;
    return monnaie.versServeur(*montant);
}

// The first fault of the form, the texts checked trimmed.
void controler(const SaisieCotisation &saisie)
{
    if (saisie.code.trimmed().isEmpty())
        throw refusRh(RefusRh::codeRequis);
    if (saisie.libelle.trimmed().isEmpty())
        throw refusRh(RefusRh::libelleRequis);
    // The two accepted bases are compared exactly, without trimming or change of case.
    if (saisie.baseRetenue != QLatin1String("brut") && saisie.baseRetenue != QLatin1String("imposable"))
        throw refusRh(RefusRh::assietteInvalide);
    // Either rate may be absent; only a given one is held to the range. The allowance below has no
    // absent state and is always checked.
    for (const std::optional<double> &taux : {saisie.tauxEmployeur, saisie.tauxEmploye}) {
        if (taux && !pourcentageValide(*taux))
            throw refusRh(RefusRh::tauxCotisationInvalide);
    }
    if (!pourcentageValide(saisie.abattement))
        throw refusRh(RefusRh::abattementInvalide);
}

// The code and label come as separate arguments because the form still holds them untrimmed. Rates
// are sent as entered, not in the thousandths stored locally.
Json payloadCotisation(const QString &uuid, const QString &code, const QString &libelle,
                       const SaisieCotisation &saisie, const Monnaie &monnaie)
{
    return {{"uuid", uuid.toStdString()},
            {"code", code.toStdString()},
            {"libelle", libelle.toStdString()},
            {"taux_employeur", nombreOuNull(saisie.tauxEmployeur)},
            {"taux_employe", nombreOuNull(saisie.tauxEmploye)},
            {"plafond", montantOuNull(monnaie, saisie.plafond)},
            {"abattement_pourcentage", saisie.abattement},
            {"base_retenue", saisie.baseRetenue.toStdString()},
            {"montant_fixe_employeur", montantOuNull(monnaie, saisie.fixeEmployeur)},
            {"montant_fixe_employe", montantOuNull(monnaie, saisie.fixeEmploye)},
            {"actif", saisie.actif},
            {"ordre", saisie.ordre}};
}

} // namespace

// Keeps references to the context and its database, so the context must outlive this object.
ReglagesPaie::ReglagesPaie(const ContexteLocal &contexte)
    : _contexte(contexte)
    , _db(contexte.base())
{
}


ReglagesPaie::Surveillance ReglagesPaie::observerBareme(std::function<void(const std::vector<BaremeItsLocal> &)> ecouteur) const
{
    const auto &bareme = _db.baremesItsLocaux();
    // Brackets with the same rank are sorted by their lower bound.
    return _db.surveiller(bareme, Selection{.ordre = {bareme.ordre().croissant(), bareme.trancheMinMineur().croissant()}},
                          std::move(ecouteur));
}

QString ReglagesPaie::enregistrerTranche(qint64 min, std::optional<qint64> max, double taux, qint64 partDeductible,
                                        qint64 ordre, const std::optional<QString> &uuid)
{
    _contexte.exiger({droits::rh_paie_parametrage});
    if (min < 0)
        throw refusRh(RefusRh::borneBasseNegative);
    // Equal bounds are refused too, as the bracket would be empty: 1000 to 1000 fails, 1000 to
    // 1001 passes. An absent upper bound skips the test.
    if (max && *max <= min)
        throw refusRh(RefusRh::borneHauteInvalide);
    if (!pourcentageValide(taux))
        throw refusRh(RefusRh::tauxTrancheInvalide);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const auto &bareme = _db.baremesItsLocaux();
    // A given uuid is kept even when no row has it: the upsert below then inserts the bracket
    // under that uuid, without a label.
    const QString cle = uuid ? *uuid : _contexte.nouvelUuid();
    const std::optional<BaremeItsLocal> avant = uuid ? bareme.trouver(cle) : std::nullopt;
    // No screen names a bracket: the label the server gave it stays.
    const std::optional<QString> libelle = avant ? avant->libelle() : std::nullopt;

    const Json payload = {{"uuid", cle.toStdString()},
                          {"libelle", jsonTexte(libelle)},
                          {"tranche_min", monnaie.versServeur(min)},
                          {"tranche_max", montantOuNull(monnaie, max)},
                          {"taux", taux},
                          {"part_deductible", monnaie.versServeur(partDeductible)},
                          {"ordre", ordre}};
    // The snapshot is read by key through a callback, so the same code serves a new bracket and an
    // existing one.
    _contexte.operer(
        types_operation::paie_bareme, payload, [&] { return std::vector{InstantaneAnnulation::actuelle(bareme, cle)}; },
        [&] {
            _db.insererOuMettreAJour(bareme, BaremesItsLocauxCompanion::insert(cle, min, milli(taux),
                                                                               {.libelle = libelle,
                                                                                .trancheMaxMineur = max,
                                                                                .partDeductibleMineur = partDeductible,
                                                                                .ordre = ordre}));
        });
    return cle;
}

void ReglagesPaie::supprimerTranche(const QString &uuid)
{
    _contexte.exiger({droits::rh_paie_parametrage});
    // The shared deletion helper is told which refusal belongs to a missing bracket.
    supprimerLigne(_contexte, types_operation::paie_bareme_supprimer, _db.baremesItsLocaux(), uuid,
                   RefusRh::trancheIntrouvable);
}

ReglagesPaie::Surveillance ReglagesPaie::observerCotisations(
    std::function<void(const std::vector<CotisationLocale> &)> ecouteur) const
{
    const auto &cotisations = _db.cotisationsLocales();
    // Contributions of equal rank are sorted by code.
    return _db.surveiller(cotisations,
                          Selection{.ordre = {cotisations.ordre().croissant(), cotisations.code().croissant()}},
                          std::move(ecouteur));
}

QString ReglagesPaie::enregistrerCotisation(const SaisieCotisation &saisie, const std::optional<QString> &uuid)
{
    _contexte.exiger({droits::rh_paie_parametrage});
    // Checked before the code is looked up, so an empty code is refused as missing and never
    // searched for.
    controler(saisie);
    const QString code = saisie.code.trimmed();
    const QString libelle = saisie.libelle.trimmed();
    const auto &cotisations = _db.cotisationsLocales();
    // A code may belong to one contribution only. When an existing one is saved, its own row is
    // left out of the search; otherwise saving it with its code unchanged would be refused as a
    // duplicate.
    Condition memeCode = cotisations.code().egal(code);
    if (uuid)
        memeCode = memeCode && cotisations.uuid().different(*uuid);
    if (_db.premier(cotisations, Selection{.condition = memeCode, .limite = 1}))
        throw refusRh(RefusRh::codeExistant);

    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const QString cle = uuid ? *uuid : _contexte.nouvelUuid();
    // The payload and the local row are built from the same key and the same trimmed texts, so the
    // server and the workstation receive the same contribution.
    const Json payload = payloadCotisation(cle, code, libelle, saisie, monnaie);
    // The values not typed as text go in by field name; a rate of 3.6 is stored as 3600, and an
    // absent rate or amount stays absent.
    const CotisationsLocalesCompanion ligne =
        CotisationsLocalesCompanion::insert(cle, code, libelle,
                                            {.tauxEmployeurMilli = milli(saisie.tauxEmployeur),
                                             .tauxEmployeMilli = milli(saisie.tauxEmploye),
                                             .plafondMineur = saisie.plafond,
                                             .abattementMilli = milli(saisie.abattement),
                                             .baseRetenue = saisie.baseRetenue,
                                             .fixeEmployeurMineur = saisie.fixeEmployeur,
                                             .fixeEmployeMineur = saisie.fixeEmploye,
                                             .actif = saisie.actif,
                                             .ordre = saisie.ordre});
    // The row is ready beforehand, so the write callback only has to insert it or update the one
    // with the same key.
    _contexte.operer(
        types_operation::paie_cotisation, payload, [&] { return std::vector{InstantaneAnnulation::actuelle(cotisations, cle)}; },
        [&] { _db.insererOuMettreAJour(cotisations, ligne); });
    return cle;
}

void ReglagesPaie::supprimerCotisation(const QString &uuid)
{
    _contexte.exiger({droits::rh_paie_parametrage});
    // Same helper as for a bracket, with the contribution's own table, operation type and refusal.
    supprimerLigne(_contexte, types_operation::paie_cotisation_supprimer, _db.cotisationsLocales(), uuid,
                   RefusRh::cotisationIntrouvable);
}
