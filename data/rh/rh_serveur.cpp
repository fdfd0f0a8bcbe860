/*
 * Maps the server's HR records to local rows, one function per kind of record, without touching
 * the database. Each reads the fields by the server's key names, converts amounts and rates to the
 * integer units of the columns, and fills in a default where a column needs a value. Attendance
 * alone yields a complete row instead of a partial one, because its writer must compare the
 * employee and day before storing it. Figures are copied as sent: no total is recomputed here.
 */
#include "data/rh/rh_serveur.h"

#include "data/donnees_serveur.h"

namespace {

// 100 %: a contribution without an allowance counts on the whole base.
constexpr qint64 abattementEntier = 100000;

} // namespace

// A column added to the table must be added here too, or an update from the server would leave its
// old value in place.
EmployesLocauxCompanion employeDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The name is a required argument of insert, so it gets a fallback text where the optional
    // columns may stay null. A missing status counts as "actif".
    return EmployesLocauxCompanion::insert(uuid, donnees.texteOuDefaut("nom", QString()),
                                           {.matricule = donnees.texte("matricule"),
                                            .prenom = donnees.texte("prenom"),
                                            .sexe = donnees.texte("sexe"),
                                            .dateNaissance = donnees.texte("date_naissance"),
                                            .telephone = donnees.texte("telephone"),
                                            .email = donnees.texte("email"),
                                            .adresse = donnees.texte("adresse"),
                                            .fonction = donnees.texte("fonction"),
                                            .departement = donnees.texte("departement"),
                                            .dateEmbauche = donnees.texte("date_embauche"),
                                            .dateDepart = donnees.texte("date_depart"),
                                            .statut = donnees.texteOuDefaut("statut", QStringLiteral("actif"))});
}

// The row has its own uuid and points to the employee through employe_uuid; nothing here checks
// that this employee is already stored.
RemunerationsLocalesCompanion remunerationDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The three pay amounts are read with montant and not its optional form, so these columns have
    // no separate "not given" value, unlike the bank and mobile money texts.
    return RemunerationsLocalesCompanion::insert(uuid, donnees.texteOuDefaut("employe_uuid", QString()),
                                                 {.salaireBaseMineur = donnees.montant("salaire_base"),
                                                  .sursalaireMineur = donnees.montant("sursalaire"),
                                                  .primeTransportMineur = donnees.montant("prime_transport"),
                                                  .banque = donnees.texte("banque"),
                                                  .numeroCompte = donnees.texte("numero_compte"),
                                                  .mobileMoney = donnees.texte("mobile_money")});
}

// The number of days is the server's own figure; it is not derived from the two dates with
// joursOuvrables.
CongesLocauxCompanion congeDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // Without a type or a status, the leave is stored as "annuel" and "demande", so it is not
    // taken for one already decided.
    return CongesLocauxCompanion::insert(uuid, donnees.texteOuDefaut("employe_uuid", QString()), donnees.texteOuDefaut("date_debut", QString()),
                                         donnees.texteOuDefaut("date_fin", QString()),
                                         {.typeConge = donnees.texteOuDefaut("type_conge", QStringLiteral("annuel")),
                                          .nombreJours = donnees.nombreTronque("nombre_jours", 0),
                                          .motif = donnees.texte("motif"),
                                          .statut = donnees.texteOuDefaut("statut", QStringLiteral("demande")),
                                          .decidePar = donnees.texte("decide_par"),
                                          .commentaireDecision = donnees.texte("commentaire_decision")});
}

// The date is kept as the text received. RhPresences looks a day up by equality with the text it
// makes from a QDate, so both must have the same form for the row to be found.
PresenceLocale presenceDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // All fields are named, nulls included, because the writer copies each of them over the stored
    // row.
    return PresenceLocale({.uuid = uuid,
                           .employeUuid = donnees.texteOuDefaut("employe_uuid", QString()),
                           .datePresence = donnees.texteOuDefaut("date_presence", QString()),
                           .statut = donnees.texteOuDefaut("statut", QStringLiteral("present")),
                           .heureArrivee = donnees.texte("heure_arrivee"),
                           .heureDepart = donnees.texte("heure_depart"),
                           .note = donnees.texte("note")});
}

// Rates, ceiling and fixed amounts are read in their optional form, so that "none" stays distinct
// from 0: a ceiling of 0 would not mean the same as no ceiling.
CotisationsLocalesCompanion cotisationDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // With rates in thousandths of a percent, 5.5 % is held as 5500 and 100 % as 100000. The
    // allowance is the one percentage here that gets a default instead of staying empty, so code
    // that reads it needs no case for null.
    return CotisationsLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("code", QString()), donnees.texteOuDefaut("libelle", QString()),
        {.tauxEmployeurMilli = donnees.milliemesOptionnels("taux_employeur"),
         .tauxEmployeMilli = donnees.milliemesOptionnels("taux_employe"),
         .plafondMineur = donnees.montantOptionnel("plafond"),
         .abattementMilli = donnees.milliemesOptionnels("abattement_pourcentage").value_or(abattementEntier),
         .baseRetenue = donnees.texteOuDefaut("base_retenue", QStringLiteral("imposable")),
         .fixeEmployeurMineur = donnees.montantOptionnel("montant_fixe_employeur"),
         .fixeEmployeMineur = donnees.montantOptionnel("montant_fixe_employe"),
         .actif = donnees.vraiSaufFaux("actif"),
         .ordre = donnees.nombreTronque("ordre", 0)});
}

// The lower bound and the rate are required, since a bracket means nothing without them.
BaremesItsLocauxCompanion baremeItsDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The upper bound is optional because the top bracket of a scale has no limit; reading it as a
    // plain amount would lose that distinction.
    return BaremesItsLocauxCompanion::insert(uuid, donnees.montant("tranche_min"), donnees.milliemes("taux"),
                                             {.libelle = donnees.texte("libelle"),
                                              .trancheMaxMineur = donnees.montantOptionnel("tranche_max"),
                                              .partDeductibleMineur = donnees.montant("part_deductible"),
                                              .ordre = donnees.nombreTronque("ordre", 0)});
}

// An adjustment belongs to an employee and a period, both kept as text and both required by
// insert.
AjustementsPaieLocauxCompanion ajustementDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The two flags fall back in opposite directions: an adjustment is taxable unless the server
    // says otherwise, but recurs only when the server says so. Swapping the two readers would
    // change pay without any error.
    return AjustementsPaieLocauxCompanion::insert(
        uuid, donnees.texteOuDefaut("employe_uuid", QString()), donnees.texteOuDefaut("periode", QString()),
        donnees.texteOuDefaut("type", QStringLiteral("prime")), donnees.texteOuDefaut("libelle", QString()),
        donnees.montant("montant"),
        {.imposable = donnees.vraiSaufFaux("imposable"), .recurrent = donnees.fauxSaufVrai("recurrent")});
}

// The net, the taxable base and the totals are stored side by side as received, so a change to one
// of them here would not carry over to the others.
BulletinsLocauxCompanion bulletinDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The default status is taken from the enum's own text and not from a literal, so the two
    // cannot drift apart. A payslip without a status is a draft.
    return BulletinsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("employe_uuid", QString()), donnees.texteOuDefaut("periode", QString()),
                                            {.dateDebut = donnees.texte("date_debut"),
                                             .dateFin = donnees.texte("date_fin"),
                                             .brutMineur = donnees.montant("salaire_brut"),
                                             .totalPrimesMineur = donnees.montant("total_primes"),
                                             .totalAvantagesMineur = donnees.montant("total_avantages"),
                                             .baseImposableMineur = donnees.montant("base_imposable"),
                                             .itsMineur = donnees.montant("montant_its"),
                                             .cotisationsEmployeMineur = donnees.montant("cotisations_employe"),
                                             .cotisationsEmployeurMineur = donnees.montant("cotisations_employeur"),
                                             .autresRetenuesMineur = donnees.montant("total_autres_retenues"),
                                             .netMineur = donnees.montant("net_a_payer"),
                                             .statut = donnees.texteOuDefaut(
                                                 "statut", texteDe(BulletinLocalStatut::brouillon)),
                                             .datePaiement = donnees.texte("date_paiement")});
}

// Lines arrive as records of their own and are tied to their payslip by bulletin_uuid alone.
BulletinLignesLocalesCompanion bulletinLigneDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The defaults "salaire" and "gain" go together: a line with neither key reads as pay earned,
    // not as a deduction.
    return BulletinLignesLocalesCompanion::insert(uuid, donnees.texteOuDefaut("bulletin_uuid", QString()),
                                                  donnees.texteOuDefaut("type", QStringLiteral("salaire")),
                                                  donnees.texteOuDefaut("libelle", QString()), donnees.montant("montant"),
                                                  donnees.texteOuDefaut("sens", QStringLiteral("gain")));
}
