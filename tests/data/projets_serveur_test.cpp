/*
 * Checks how server records for projects, project movements, tasks and task comments become local
 * rows. Each test gives verifier a local table, a mapping function and a list of cases. A case
 * holds a name, the server's JSON and the expected fields, or std::nullopt when the record must be
 * refused, and may end with a number of decimals for amounts. The expected uuid is u-1 throughout
 * although no JSON carries it: it reaches the mapper apart from the record.
 */
#include "tests/data/mappage_serveur_essai.h"
#include "data/projets/projets_serveur.h"

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own while they use the
// inherited verifier and app.
class ProjetsServeur : public MappageServeurEssai
{
};

} // namespace

TEST_F(ProjetsServeur, unProjetDuServeurDonneSesDouzeColonnes)
{
    // The complete case has eleven JSON keys, and the uuid makes the twelfth column. An amount may
    // come as text: "15000000" gives the same integer as the number would. With two decimals,
    // 1200.125 is 120012.5 hundredths and rounds up to 120013. An empty record still gets a name,
    // a status and two amounts, while code, description, client, manager and dates stay unset. A
    // client that is a number is refused, not turned into text.
    verifier(ProjetsLocauxTable(app.base()), projetDepuisServeur,
             {
                 {"complet",
                  {{"code", "PRJ-1"}, {"nom", "Agence Yopougon"}, {"description", "Ouverture"},
                   {"client_uuid", "c1"}, {"responsable_uuid", "e1"}, {"statut", "en_cours"},
                   {"date_debut", "2026-01-10"}, {"date_fin_prevue", "2026-06-30"},
                   {"date_fin_reelle", "2026-07-15"}, {"budget_prevu", 12000000}, {"revenu_prevu", "15000000"}},
                  ProjetLocal::Champs{.uuid = "u-1",
                                      .code = "PRJ-1",
                                      .nom = "Agence Yopougon",
                                      .description = "Ouverture",
                                      .clientUuid = "c1",
                                      .responsableUuid = "e1",
                                      .statut = "en_cours",
                                      .dateDebut = "2026-01-10",
                                      .dateFinPrevue = "2026-06-30",
                                      .dateFinReelle = "2026-07-15",
                                      .budgetPrevuMineur = 12000000,
                                      .revenuPrevuMineur = 15000000}},
                 {"vide : « planifie », budget et revenu à 0", Json::object(),
                  ProjetLocal::Champs{.uuid = "u-1", .nom = "", .statut = "planifie", .budgetPrevuMineur = 0,
                                      .revenuPrevuMineur = 0}},
                 {"deux décimales", {{"budget_prevu", 1200.125}},
                  ProjetLocal::Champs{.uuid = "u-1", .nom = "", .statut = "planifie", .budgetPrevuMineur = 120013,
                                      .revenuPrevuMineur = 0},
                  2},
                 {"client numérique : refusé", {{"client_uuid", 1}}, std::nullopt},
             });
}

TEST_F(ProjetsServeur, unMouvementDeProjetDuServeurDonneSesSixColonnes)
{
    // Here the missing texts become empty, not unset, and that includes the date, unlike the dates
    // of a project. The type falls back to "depense" only when the key is missing: a boolean in
    // its place refuses the record, so a malformed type cannot pass for an expense.
    verifier(ProjetMouvementsLocauxTable(app.base()), projetMouvementDepuisServeur,
             {
                 {"complet",
                  {{"projet_uuid", "pr1"}, {"type", "revenu"}, {"libelle", "Acompte"}, {"montant", 3000000},
                   {"date_mouvement", "2026-02-01"}},
                  ProjetMouvementLocal::Champs{.uuid = "u-1",
                                               .projetUuid = "pr1",
                                               .type = "revenu",
                                               .libelle = "Acompte",
                                               .montantMineur = 3000000,
                                               .dateMouvement = "2026-02-01"}},
                 {"vide : « depense », montant 0", Json::object(),
                  ProjetMouvementLocal::Champs{.uuid = "u-1", .projetUuid = "", .type = "depense", .libelle = "",
                                               .montantMineur = 0, .dateMouvement = ""}},
                 {"type booléen : refusé", {{"type", false}}, std::nullopt},
             });
}

TEST_F(ProjetsServeur, uneTacheDuServeurDonneSesOnzeColonnes)
{
    // The row an empty record must give. The project is unset here, where a movement without one
    // gets an empty text, and the estimated duration is unset too, which means unknown rather than
    // 0.
    const TacheLocale::Champs vide{.uuid = "u-1", .titre = "", .priorite = "normale", .statut = "a_faire",
                                   .progression = 0};
    // Differs from the empty row by the duration alone, so the case that uses it shows that
    // unreadable text gives 0 and changes no other column.
    auto illisible = vide;
    illisible.dureeEstimeeCentiemes = 0;
    // Progression is cut, not rounded: 47.8 gives 47. Hours are kept in hundredths, so 1.25 gives
    // 125. The two numbers treat text differently: an unreadable duration becomes 0 and the task
    // is kept, but a progression sent as "47" refuses the whole record, even though the text reads
    // as a number.
    verifier(TachesLocalesTable(app.base()), tacheDepuisServeur,
             {
                 {"complète",
                  {{"projet_uuid", "pr1"}, {"titre", "Devis"}, {"description", "Trois devis"},
                   {"responsable_uuid", "e1"}, {"priorite", "haute"}, {"statut", "en_cours"},
                   {"date_debut", "2026-02-01"}, {"date_echeance", "2026-02-15"}, {"progression", 47.8},
                   {"duree_estimee_heures", 1.25}},
                  TacheLocale::Champs{.uuid = "u-1",
                                      .projetUuid = "pr1",
                                      .titre = "Devis",
                                      .description = "Trois devis",
                                      .responsableUuid = "e1",
                                      .priorite = "haute",
                                      .statut = "en_cours",
                                      .dateDebut = "2026-02-01",
                                      .dateEcheance = "2026-02-15",
                                      .progression = 47,
                                      .dureeEstimeeCentiemes = 125}},
                 {"vide : « normale », « a_faire », durée NULL", Json::object(), vide},
                 {"durée illisible : 0, pas NULL", {{"duree_estimee_heures", "une heure"}}, illisible},
                 {"progression en texte : refusée", {{"progression", "47"}}, std::nullopt},
             });
}

TEST_F(ProjetsServeur, unCommentaireDeTacheDuServeurDonneSesCinqColonnes)
{
    // created_at is stored in creeLe as the text received, with no change of format or time zone.
    // Without it the date is unset, as is the author's name, while the task and the text become
    // empty. A number such as 20260203 is refused even though its digits look like a date.
    verifier(TacheCommentairesLocauxTable(app.base()), tacheCommentaireDepuisServeur,
             {
                 {"complet",
                  {{"tache_uuid", "t1"}, {"auteur_nom", "Awa"}, {"texte", "Devis recus"},
                   {"created_at", "2026-02-03T09:15:00"}},
                  TacheCommentaireLocal::Champs{.uuid = "u-1",
                                                .tacheUuid = "t1",
                                                .auteurNom = "Awa",
                                                .texte = "Devis recus",
                                                .creeLe = "2026-02-03T09:15:00"}},
                 {"vide : texte vide, date effacée", Json::object(),
                  TacheCommentaireLocal::Champs{.uuid = "u-1", .tacheUuid = "", .texte = ""}},
                 {"date numérique : refusée", {{"created_at", 20260203}}, std::nullopt},
             });
}
