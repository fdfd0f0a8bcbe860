/*
 * Checks how staff and payroll records received from a server become local rows. Most tests hand
 * the inherited verifier a table, a conversion function and cases made of a label, a JSON record,
 * the expected fields or std::nullopt for a refusal, and an optional number of decimals for
 * amounts. Attendance differs: its rows are written through RhPresences, which replaces other rows
 * of the same employee and day. The cases keep apart a missing field, which takes a default or
 * stays null, an unreadable amount, which becomes 0, and a text column sent as another JSON type,
 * which refuses the record.
 */
#include "tests/data/mappage_serveur_essai.h"
#include "data/rh/rh_presences.h"
#include "data/rh/rh_serveur.h"

namespace {

// A class of its own gives these tests their suite name, while the helpers stay in the base
// fixture.
class RhServeur : public MappageServeurEssai
{
};

} // namespace

TEST_F(RhServeur, unEmployeDuServeurDonneSesQuatorzeColonnes)
{
    // The fields not named in an expected row keep the defaults of Champs, so the empty case also
    // checks that the optional columns hold nothing. A null status counts as a missing one and
    // gives actif. Texts are strict: a matricule of 7 isn't turned into the text 7, and a list
    // holding a single name isn't unwrapped.
    verifier(EmployesLocauxTable(app.base()), employeDepuisServeur,
             {
                 {"complet",
                  {{"matricule", "M-007"}, {"nom", "Kouassi"}, {"prenom", "Awa"}, {"sexe", "F"},
                   {"date_naissance", "1990-04-02"}, {"telephone", "0700"}, {"email", "awa@exemple.ci"},
                   {"adresse", "Cocody"}, {"fonction", "Caissiere"}, {"departement", "Ventes"},
                   {"date_embauche", "2024-01-15"}, {"date_depart", "2026-02-28"}, {"statut", "sorti"}},
                  EmployeLocal::Champs{.uuid = "u-1",
                                       .matricule = "M-007",
                                       .nom = "Kouassi",
                                       .prenom = "Awa",
                                       .sexe = "F",
                                       .dateNaissance = "1990-04-02",
                                       .telephone = "0700",
                                       .email = "awa@exemple.ci",
                                       .adresse = "Cocody",
                                       .fonction = "Caissiere",
                                       .departement = "Ventes",
                                       .dateEmbauche = "2024-01-15",
                                       .dateDepart = "2026-02-28",
                                       .statut = "sorti"}},
                 {"vide : nom vide, statut « actif », le reste effacé",
                  Json::object(),
                  EmployeLocal::Champs{.uuid = "u-1", .nom = "", .statut = "actif"}},
                 {"statut nul : « actif »", {{"nom", "Kouassi"}, {"statut", nullptr}},
                  EmployeLocal::Champs{.uuid = "u-1", .nom = "Kouassi", .statut = "actif"}},
                 {"matricule numérique : refusé", {{"nom", "Kouassi"}, {"matricule", 7}}, std::nullopt},
                 {"nom en liste : refusé", {{"nom", Json::array({"Kouassi"})}}, std::nullopt},
             });
}

TEST_F(RhServeur, uneRemunerationDuServeurDonneSesHuitColonnes)
{
    // The three amounts start at 0, not null, while the bank, account and mobile money columns are
    // left null.
    const RemunerationLocale::Champs vide{.uuid = "u-1", .employeUuid = "", .salaireBaseMineur = 0,
                                          .sursalaireMineur = 0, .primeTransportMineur = 0};
    auto deuxDecimales = vide;
    deuxDecimales.employeUuid = "e1";
    // Two decimals scale the amount by 100: 1500.25 gives 150025.
    deuxDecimales.salaireBaseMineur = 150025;
    // Amounts come as numbers or as texts and are rounded to the decimals of the case: 25000.5
    // with none gives 25001. A text that isn't a number, such as cent or 1,5 with its comma, gives
    // 0 and the record is kept. A number too large to store is treated otherwise: 1e300 refuses
    // the record and isn't replaced by 0 or by a limit.
    verifier(RemunerationsLocalesTable(app.base()), remunerationDepuisServeur,
             {
                 {"complète",
                  {{"employe_uuid", "e1"}, {"salaire_base", 150000}, {"sursalaire", "25000.5"},
                   {"prime_transport", 30000}, {"banque", "SGCI"}, {"numero_compte", "CI-0001"},
                   {"mobile_money", "0700"}},
                  RemunerationLocale::Champs{.uuid = "u-1",
                                             .employeUuid = "e1",
                                             .salaireBaseMineur = 150000,
                                             .sursalaireMineur = 25001,
                                             .primeTransportMineur = 30000,
                                             .banque = "SGCI",
                                             .numeroCompte = "CI-0001",
                                             .mobileMoney = "0700"}},
                 {"vide : montants à 0", Json::object(), vide},
                 {"deux décimales, montant en lettres ou à virgule : 0",
                  {{"employe_uuid", "e1"}, {"salaire_base", 1500.25}, {"sursalaire", "cent"}, {"prime_transport", "1,5"}},
                  deuxDecimales,
                  2},
                 {"salaire au-delà des limites : refusé", {{"salaire_base", 1e300}}, std::nullopt},
                 {"banque numérique : refusée", {{"banque", 12}}, std::nullopt},
             });
}

TEST_F(RhServeur, unCongeDuServeurDonneSesDixColonnes)
{
    // The dates of a leave without data are empty texts, whereas motif, decidePar and
    // commentaireDecision stay null.
    const CongeLocal::Champs vide{.uuid = "u-1", .employeUuid = "", .typeConge = "annuel", .dateDebut = "",
                                  .dateFin = "", .nombreJours = 0, .statut = "demande"};
    auto deuxJours = vide;
    deuxJours.nombreJours = 2;
    // The number of days follows other rules than an amount. It is cut, not rounded, and the
    // negative case settles the direction: -2.5 gives -2, towards zero, where rounding down would
    // give -3. The text 2 and the boolean true are refused, although an amount accepts digits in a
    // text.
    verifier(CongesLocauxTable(app.base()), congeDepuisServeur,
             {
                 {"complet",
                  {{"employe_uuid", "e1"}, {"type_conge", "maladie"}, {"date_debut", "2026-03-02"},
                   {"date_fin", "2026-03-06"}, {"nombre_jours", 5}, {"motif", "Grippe"}, {"statut", "approuve"},
                   {"decide_par", "Chef"}, {"commentaire_decision", "Bon retour"}},
                  CongeLocal::Champs{.uuid = "u-1",
                                     .employeUuid = "e1",
                                     .typeConge = "maladie",
                                     .dateDebut = "2026-03-02",
                                     .dateFin = "2026-03-06",
                                     .nombreJours = 5,
                                     .motif = "Grippe",
                                     .statut = "approuve",
                                     .decidePar = "Chef",
                                     .commentaireDecision = "Bon retour"}},
                 {"vide : « annuel », « demande », 0 jour", Json::object(), vide},
                 {"2,5 jours : 2", {{"nombre_jours", 2.5}}, deuxJours},
                 {"-2,5 jours : vers zéro", {{"nombre_jours", -2.5}},
                  CongeLocal::Champs{.uuid = "u-1", .employeUuid = "", .typeConge = "annuel", .dateDebut = "",
                                     .dateFin = "", .nombreJours = -2, .statut = "demande"}},
                 {"jours en texte : refusé", {{"nombre_jours", "2"}}, std::nullopt},
                 {"jours en booléen : refusé", {{"nombre_jours", true}}, std::nullopt},
             });
}

// Times are kept as received, 08:40:12 with seconds and 17:00 without, so code reading these
// columns has to accept both forms. A time sent as the number 840 is refused.
TEST_F(RhServeur, unePresenceDuServeurDonneSesSeptColonnes)
{
    const PresencesLocalesTable table(app.base());
    RhPresences presences(app.base(), table);
    // verifierEcriture is given the write itself instead of a conversion function. The cases thus
    // go through appliquerServeur, the same call that removes the other rows of the day in the
    // next test.
    verifierEcriture(
        table, [&](const QString &uuid, const DonneesServeur &lu) { presences.appliquerServeur(presenceDepuisServeur(uuid, lu)); },
        {
            {"complète",
             {{"employe_uuid", "e1"}, {"date_presence", "2026-03-02"}, {"statut", "retard"},
              {"heure_arrivee", "08:40:12"}, {"heure_depart", "17:00"}, {"note", "Bus"}},
             PresenceLocale::Champs{.uuid = "u-1",
                                    .employeUuid = "e1",
                                    .datePresence = "2026-03-02",
                                    .statut = "retard",
                                    .heureArrivee = "08:40:12",
                                    .heureDepart = "17:00",
                                    .note = "Bus"}},
            {"vide : « present », heures et note effacées", Json::object(),
             PresenceLocale::Champs{.uuid = "u-1", .employeUuid = "", .datePresence = "", .statut = "present"}},
            {"heure numérique : refusée", {{"heure_arrivee", 840}}, std::nullopt},
        });
}

// The server may record an employee's day under another uuid than the
// workstation's: its row replaces the other, whatever uuid either has.
TEST_F(RhServeur, unePresenceDuServeurRemplaceLesAutresDuMemeJour)
{
    const PresencesLocalesTable table(app.base());
    RhPresences presences(app.base(), table);
    // The records are read here directly, so the conversions have to be supplied. An attendance
    // row holds no amount, so the number of decimals has no effect on the result.
    const ConversionsServeur conversions{.decimal = &NombreDecimal::depuisServeur, .decimalesBase = 0, .maintenant = {}};
    // The first record for the day. The next two each differ from it in one half of the pair, the
    // date or the employee, to check that both halves are compared.
    const Json jour{{"employe_uuid", "e1"}, {"date_presence", "2026-03-02"}, {"statut", "absent"}};
    const Json autreJour{{"employe_uuid", "e1"}, {"date_presence", "2026-03-03"}};
    const Json autreEmploye{{"employe_uuid", "e2"}, {"date_presence", "2026-03-02"}};
    // Same employee and same day as jour with another status: this is the record that has to
    // replace it.
    const Json retard{{"employe_uuid", "e1"}, {"date_presence", "2026-03-02"}, {"statut", "retard"}};
    // The order matters: p-4 comes last, so it finds p-1 in place and removes it. Matching on the
    // employee alone would also remove p-2, and matching on the date alone would remove p-3.
    app.base().transaction([&] {
        presences.appliquerServeur(presenceDepuisServeur("p-1", DonneesServeur(jour, conversions)));
        presences.appliquerServeur(presenceDepuisServeur("p-2", DonneesServeur(autreJour, conversions)));
        presences.appliquerServeur(presenceDepuisServeur("p-3", DonneesServeur(autreEmploye, conversions)));
        presences.appliquerServeur(presenceDepuisServeur("p-4", DonneesServeur(retard, conversions)));
    });
    std::vector<std::pair<QString, QString>> lues;
    // The false flag gives ascending uuids, as the expected list requires: comparing two vectors
    // depends on the order of their elements.
    for (const auto &ligne : app.base().selectionner(table, {.ordre = {{QStringLiteral("uuid"), false}}}))
        lues.emplace_back(ligne.uuid(), ligne.statut());
    // p-1 is gone and p-4 holds the day. p-2 and p-3 were sent without a status, so they read
    // present.
    const std::vector<std::pair<QString, QString>> attendues{
        {"p-2", "present"}, {"p-3", "present"}, {"p-4", "retard"}};
    EXPECT_EQ(lues, attendues);
}

TEST_F(RhServeur, uneCotisationDuServeurDonneSesDouzeColonnes)
{
    // Percentages are stored in thousandths, so 100000 is 100 %. The two rates, the ceiling and
    // the fixed amounts are left null, which must stay distinct from a value of 0.
    const CotisationLocale::Champs vide{.uuid = "u-1", .code = "", .libelle = "", .abattementMilli = 100000,
                                        .baseRetenue = "imposable", .actif = true, .ordre = 0};
    auto tauxIllisible = vide;
    // An unreadable rate gives 0 and not null, and an unreadable abatement gives 0 and not the
    // default 100 %. The employee rate stays null because that case doesn't send it.
    tauxIllisible.tauxEmployeurMilli = 0;
    tauxIllisible.abattementMilli = 0;
    auto inactive = vide;
    // Expected for two ways of saying no: the number 0 and the text False with spaces around it,
    // so the spaces and the capital are ignored. A null isn't a no and leaves the contribution
    // active.
    inactive.actif = false;
    // Percentages keep three decimals whatever the amounts do: 7.7 becomes 7700 and the text 6.3
    // becomes 6300, while the fixed amount 500.5, without decimals, becomes 501. ordre follows the
    // rule for integers: 3.7 is cut to 3 and the text 3 is refused.
    verifier(CotisationsLocalesTable(app.base()), cotisationDepuisServeur,
             {
                 {"complète",
                  {{"code", "CNPS"}, {"libelle", "Retraite"}, {"taux_employeur", 7.7}, {"taux_employe", "6.3"},
                   {"plafond", 2700000}, {"abattement_pourcentage", 20}, {"base_retenue", "brut"},
                   {"montant_fixe_employeur", 1000}, {"montant_fixe_employe", 500.5}, {"actif", false},
                   {"ordre", 3.7}},
                  CotisationLocale::Champs{.uuid = "u-1",
                                           .code = "CNPS",
                                           .libelle = "Retraite",
                                           .tauxEmployeurMilli = 7700,
                                           .tauxEmployeMilli = 6300,
                                           .plafondMineur = 2700000,
                                           .abattementMilli = 20000,
                                           .baseRetenue = "brut",
                                           .fixeEmployeurMineur = 1000,
                                           .fixeEmployeMineur = 501,
                                           .actif = false,
                                           .ordre = 3}},
                 {"vide : taux, plafond et montants fixes NULL, abattement 100 %, active", Json::object(), vide},
                 {"abattement nul : 100 %", {{"abattement_pourcentage", nullptr}}, vide},
                 {"taux et abattement illisibles : 0, pas NULL",
                  {{"taux_employeur", "sept"}, {"abattement_pourcentage", "20,5"}},
                  tauxIllisible},
                 {"actif à 0 : inactive", {{"actif", 0}}, inactive},
                 {"actif « false » : inactive", {{"actif", " False "}}, inactive},
                 {"actif nul : active", {{"actif", nullptr}}, vide},
                 {"ordre en texte : refusé", {{"ordre", "3"}}, std::nullopt},
                 {"code numérique : refusé", {{"code", 1}}, std::nullopt},
             });
}

TEST_F(RhServeur, uneTrancheDuBaremeDonneSesSeptColonnes)
{
    // The upper bound is left null, which means an open bracket; 0 would be a real bound. The rate
    // starts at 0, unlike the rates of a contribution, which start at null.
    const BaremeItsLocal::Champs vide{.uuid = "u-1", .trancheMinMineur = 0, .tauxMilli = 0, .partDeductibleMineur = 0,
                                      .ordre = 0};
    auto tauxExact = vide;
    // 1.005 has no exact binary form. Multiplied by 1000 as a double it falls just under 1005, and
    // cutting that product to an integer would give 1004.
    tauxExact.tauxMilli = 1005;
    auto deuxDecimales = vide;
    // With two decimals the bounds scale by 100, whatever their JSON type: the number 750.5 gives
    // 75050 and the text 2400 gives 240000.
    deuxDecimales.trancheMinMineur = 75050;
    deuxDecimales.trancheMaxMineur = 240000;
    // The bounds and the deductible part follow the decimals of the case, whereas the rate is in
    // thousandths: in the full case 75000 stays 75000 and 1.5 becomes 1500. ordre must be a JSON
    // number, so the text 2.5 is refused rather than cut to 2.
    verifier(BaremesItsLocauxTable(app.base()), baremeItsDepuisServeur,
             {
                 {"complète",
                  {{"libelle", "Tranche 2"}, {"tranche_min", 75000}, {"tranche_max", 240000}, {"taux", 1.5},
                   {"part_deductible", "1125"}, {"ordre", 2}},
                  BaremeItsLocal::Champs{.uuid = "u-1",
                                         .libelle = "Tranche 2",
                                         .trancheMinMineur = 75000,
                                         .trancheMaxMineur = 240000,
                                         .tauxMilli = 1500,
                                         .partDeductibleMineur = 1125,
                                         .ordre = 2}},
                 {"vide : borne haute ouverte (NULL), borne basse et taux à 0", Json::object(), vide},
                 {"taux 1.005 : 1005 sans détour par un réel", {{"taux", 1.005}}, tauxExact},
                 {"deux décimales", {{"tranche_min", 750.5}, {"tranche_max", "2400"}}, deuxDecimales, 2},
                 {"ordre fractionnaire en texte : refusé", {{"ordre", "2.5"}}, std::nullopt},
                 {"libellé numérique : refusé", {{"libelle", 2}}, std::nullopt},
             });
}

TEST_F(RhServeur, unAjustementDuServeurDonneSesHuitColonnes)
{
    // The two flags have opposite defaults, so they can't share one rule for missing data:
    // imposable is true and recurrent is false.
    const AjustementPaieLocal::Champs vide{.uuid = "u-1", .employeUuid = "", .periode = "", .type = "prime",
                                           .libelle = "", .montantMineur = 0, .imposable = true, .recurrent = false};
    auto recurrentTexte = vide;
    recurrentTexte.imposable = false;
    // The texts 0 and true both lead to false here. For imposable, the text 0 is enough to turn
    // the default off. For recurrent, the text true isn't enough to turn it on, though the boolean
    // true of the full case is. Null flags fall back to their defaults, as if they had not been
    // sent.
    verifier(AjustementsPaieLocauxTable(app.base()), ajustementDepuisServeur,
             {
                 {"complet",
                  {{"employe_uuid", "e1"}, {"periode", "2026-03"}, {"type", "retenue"}, {"libelle", "Avance"},
                   {"montant", 20000}, {"imposable", false}, {"recurrent", true}},
                  AjustementPaieLocal::Champs{.uuid = "u-1",
                                              .employeUuid = "e1",
                                              .periode = "2026-03",
                                              .type = "retenue",
                                              .libelle = "Avance",
                                              .montantMineur = 20000,
                                              .imposable = false,
                                              .recurrent = true}},
                 {"vide : « prime », imposable, pas récurrent", Json::object(), vide},
                 {"imposable « 0 » et récurrent « true » en texte : ni l'un ni l'autre",
                  {{"imposable", "0"}, {"recurrent", "true"}},
                  recurrentTexte},
                 {"imposable et récurrent nuls : leurs valeurs par défaut",
                  {{"imposable", nullptr}, {"recurrent", nullptr}},
                  vide},
                 {"période numérique : refusé", {{"periode", 202603}}, std::nullopt},
             });
}

TEST_F(RhServeur, unBulletinDuServeurDonneSesSeizeColonnes)
{
    // A payslip without data has its amounts at 0, not null. Its start, end and payment dates stay
    // null, unlike employeUuid and periode, which become empty texts.
    const BulletinLocal::Champs vide{.uuid = "u-1",
                                     .employeUuid = "",
                                     .periode = "",
                                     .brutMineur = 0,
                                     .totalPrimesMineur = 0,
                                     .totalAvantagesMineur = 0,
                                     .baseImposableMineur = 0,
                                     .itsMineur = 0,
                                     .cotisationsEmployeMineur = 0,
                                     .cotisationsEmployeurMineur = 0,
                                     .autresRetenuesMineur = 0,
                                     .netMineur = 0,
                                     .statut = "brouillon"};
    auto netNegatif = vide;
    // The half goes away from zero: -2.5 gives -3, where rounding upwards would give -2.
    netNegatif.netMineur = -3;
    // The net is read from the record, and each amount is rounded separately. The amounts sent
    // balance exactly: 250000 - 12000 - 15750 - 2500.5 = 219749.5. Once stored, the other
    // deductions are 2501 and the net is 219750, while the same subtraction gives 219749. Code
    // that checks a payslip against its own columns has to allow for such a gap of one unit.
    verifier(BulletinsLocauxTable(app.base()), bulletinDepuisServeur,
             {
                 {"complet",
                  {{"employe_uuid", "e1"}, {"periode", "2026-03"}, {"date_debut", "2026-03-01"},
                   {"date_fin", "2026-03-31"}, {"salaire_brut", 250000}, {"total_primes", 20000},
                   {"total_avantages", 5000}, {"base_imposable", 240000}, {"montant_its", 12000},
                   {"cotisations_employe", 15750}, {"cotisations_employeur", 40000},
                   {"total_autres_retenues", "2500.5"}, {"net_a_payer", 219749.5}, {"statut", "paye"},
                   {"date_paiement", "2026-04-02"}},
                  BulletinLocal::Champs{.uuid = "u-1",
                                        .employeUuid = "e1",
                                        .periode = "2026-03",
                                        .dateDebut = "2026-03-01",
                                        .dateFin = "2026-03-31",
                                        .brutMineur = 250000,
                                        .totalPrimesMineur = 20000,
                                        .totalAvantagesMineur = 5000,
                                        .baseImposableMineur = 240000,
                                        .itsMineur = 12000,
                                        .cotisationsEmployeMineur = 15750,
                                        .cotisationsEmployeurMineur = 40000,
                                        .autresRetenuesMineur = 2501,
                                        .netMineur = 219750,
                                        .statut = "paye",
                                        .datePaiement = "2026-04-02"}},
                 {"vide : montants à 0, « brouillon », dates effacées", Json::object(), vide},
                 {"net négatif, moitié vers le bas", {{"net_a_payer", -2.5}}, netNegatif},
                 {"statut numérique : refusé", {{"statut", 1}}, std::nullopt},
             });
}

// The direction of a line is held in sens and not in the sign of the amount: a deduction of 15750
// is stored as a positive number. Code that adds up lines has to look at sens.
TEST_F(RhServeur, uneLigneDeBulletinDuServeurDonneSesSixColonnes)
{
    // The same 15750 is reached in two ways: from the number 15750 without decimals and from the
    // text 157.5 with two. The stored integer alone doesn't tell which amount was meant; the
    // number of decimals has to be known as well.
    verifier(BulletinLignesLocalesTable(app.base()), bulletinLigneDepuisServeur,
             {
                 {"complète",
                  {{"bulletin_uuid", "b1"}, {"type", "retenue"}, {"libelle", "CNPS"}, {"montant", 15750},
                   {"sens", "retenue"}},
                  BulletinLigneLocale::Champs{.uuid = "u-1",
                                              .bulletinUuid = "b1",
                                              .type = "retenue",
                                              .libelle = "CNPS",
                                              .montantMineur = 15750,
                                              .sens = "retenue"}},
                 {"vide : « salaire » et « gain »", Json::object(),
                  BulletinLigneLocale::Champs{.uuid = "u-1", .bulletinUuid = "", .type = "salaire", .libelle = "",
                                              .montantMineur = 0, .sens = "gain"}},
                 {"montant en deux décimales", {{"montant", "157.5"}},
                  BulletinLigneLocale::Champs{.uuid = "u-1", .bulletinUuid = "", .type = "salaire", .libelle = "",
                                              .montantMineur = 15750, .sens = "gain"},
                  2},
                 {"sens booléen : refusé", {{"sens", true}}, std::nullopt},
             });
}
