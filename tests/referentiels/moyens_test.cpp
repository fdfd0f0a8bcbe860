/*
 * Checks creation, renaming, deactivation and deletion of means of payment through the service,
 * starting from two seeded ones, "especes" and "credit". A successful call is judged on both
 * sides: the local row it leaves, and the queued operation with its type, payload and undo
 * snapshot. Refusals run through a table that pairs a call with the code and message expected,
 * which pins the order of the checks as well as their outcome. Where a payload is compared as
 * text, key order counts too. The slug function that derives a code from a name is tested first
 * and alone, without a database.
 */
#include "tests/referentiels/banc_referentiels.h"

#include "data/app_database.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char *nomInvalide = "Le nom est obligatoire (50 caractères maximum).";
constexpr const char *introuvable = "Moyen de paiement introuvable.";

class ServiceMoyens : public BancReferentiels
{
public:
    ServiceMoyens()
    {
        // These two codes are the ones that the refusal table expects to be protected. Their
        // orders 1 and 2 make 3 the next order given, the number that the creation tests count
        // from.
        moyen("especes", "Especes", 1);
        moyen("credit", "Credit", 2);
    }

    Json ligne(const QString &code)
    {
        // An absent code gives a null Json, which the deletion test compares with directly.
        // Indexing that null by key yields null rather than throwing, so a missing row shows as a
        // failed comparison and not as a crash.
        const auto moyen = db.moyensPaiementLocaux().trouver(code);
        return moyen ? moyen->toJson() : Json();
    }
};

TEST(SlugMoyen, LeCodeVientDuNom)
{
    struct Cas
    {
        const char *nom;
        const char *slug;
    };
    // The rows cover mapped accents, runs of other signs folded into one hyphen, hyphens dropped
    // at both ends, and the fallback "moyen" when no letter or digit is left. In "Carte bancaire
    // (TPE)" the space and the opening bracket give a single hyphen and the closing bracket gives
    // none. The "ñ" of "Mañana" is not mapped either, so it separates: "ma-ana".
    const Cas cas[] = {
        {"Orange Money", "orange-money"},
        {"Chèque", "cheque"},
        {"Carte bancaire (TPE)", "carte-bancaire-tpe"},
        // Œ is not one of the mapped letters: it falls with the other signs.
        {"Œuvre", "uvre"},
        {"+++ !!", "moyen"},
        {"", "moyen"},
        // Accented capitals are lowered first, then mapped.
        {"ÉCOLE À Île", "ecole-a-ile"},
        {"çà où ïô ûëê", "ca-ou-io-uee"},
        {"  --Mobile__Pay--  ", "mobile-pay"},
        {"Moov Money 2", "moov-money-2"},
        {"Mañana", "ma-ana"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Both literals are read as UTF-8; read as Latin-1, an accented letter would become two
        // characters and the mapping would never see it.
        EXPECT_EQ(ReferentielsService::_slug(QString::fromUtf8(c.nom)), QString::fromUtf8(c.slug));
    }
}

TEST_F(ServiceMoyens, CreerEnvoieLeCodeLeNomEtLOrdreSuivant)
{
    // The blanks around the name are dropped before it is stored and before the code is derived
    // from it, so neither the payload nor the row below carries them.
    EXPECT_EQ(service.creerMoyen(QStringLiteral("  Orange Money ")), QStringLiteral("orange-money"));

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("moyen_paiement.creer"));
    // Order 3 is the highest seeded order, 2, plus one. The payload has no "actif" field, although
    // the local row is created active.
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"code":"orange-money","nom":"Orange Money","ordre":3})"));
    // No row had this code before the call, so the snapshot holds null for it: undoing a creation
    // means removing the row.
    EXPECT_EQ(*ops[0].annulation(),
              QStringLiteral(R"({"multi":[{"table":"moyens_paiement_locaux","uuid":"orange-money","ligne":null}]})"));
    EXPECT_EQ(ligne(QStringLiteral("orange-money")),
              Json({{"code", "orange-money"}, {"nom", "Orange Money"}, {"actif", true}, {"ordre", 3}}));
}

TEST_F(ServiceMoyens, UnNomDejaPrisPrendLeSuffixeLibreSuivant)
{
    // Names may repeat, codes may not. "WAVE" is lowered to the same slug as "Wave", so with
    // "wave" and "wave-2" taken it receives "wave-3".
    EXPECT_EQ(service.creerMoyen(QStringLiteral("Wave")), QStringLiteral("wave"));
    EXPECT_EQ(service.creerMoyen(QStringLiteral("Wave")), QStringLiteral("wave-2"));
    EXPECT_EQ(service.creerMoyen(QStringLiteral("WAVE")), QStringLiteral("wave-3"));
    // The order goes on from the highest one whatever suffix the code takes: 3, 4, then 5 after
    // the seeded 1 and 2.
    EXPECT_EQ(ligne(QStringLiteral("wave"))["ordre"], 3);
    EXPECT_EQ(ligne(QStringLiteral("wave-2"))["ordre"], 4);
    EXPECT_EQ(ligne(QStringLiteral("wave-3"))["ordre"], 5);
    // An inactive means keeps its code taken.
    moyen("virement", "Virement", 0, false);
    EXPECT_EQ(service.creerMoyen(QStringLiteral("Virement")), QStringLiteral("virement-2"));
}

TEST_F(ServiceMoyens, LOrdreDUnPremierMoyenEst1)
{
    // The seeded rows must go first: with an empty table there is no highest order to add one to,
    // and numbering has to start at 1.
    db.supprimerTout(db.moyensPaiementLocaux());
    EXPECT_EQ(service.creerMoyen(QStringLiteral("Wave")), QStringLiteral("wave"));
    EXPECT_EQ(ligne(QStringLiteral("wave"))["ordre"], 1);

    db.supprimerTout(db.moyensPaiementLocaux());
    // With orders -4 and 0 the next is 0 + 1 = 1. Counting the rows instead would give 3, so this
    // pair tells the two methods apart.
    moyen("a", "A", -4);
    moyen("b", "B", 0);
    service.creerMoyen(QStringLiteral("Virement"));
    EXPECT_EQ(ligne(QStringLiteral("virement"))["ordre"], 1);
}

TEST_F(ServiceMoyens, UnNomDeCinquanteCaracteresEstAccepte)
{
    // Fifty characters is the longest name accepted, both at creation and at modification. The
    // refusal table below holds the other side of the limit with 51.
    const QString nom(50, u'x');
    const QString code = service.creerMoyen(nom);
    EXPECT_EQ(ligne(code)["nom"], nom.toStdString());
    service.modifierMoyen(code, {{"nom", QString(50, u'y').toStdString()}});
    EXPECT_EQ(ligne(code)["nom"], QString(50, u'y').toStdString());
}

TEST_F(ServiceMoyens, ChaqueControleRefuseAvecSonCodeDansSonOrdre)
{
    // An unprotected, active means, so that the refusals about field names and values cannot come
    // from the protection of "especes" and "credit".
    moyen("wave", "Wave", 3);
    // Written straight to the table, past the service, to obtain a protected means that is already
    // inactive. Renaming it is then refused too: the protection looks at the state the row would
    // have after the change, not only at whether "actif" was passed.
    db.mettreAJour(db.moyensPaiementLocaux(), MoyensPaiementLocauxCompanion{.actif = false},
                   db.moyensPaiementLocaux().code().egal(QStringLiteral("credit")));
    const std::string long51(51, 'x');
    const char *desactive = "Ce moyen de paiement est indispensable : il ne peut pas être désactivé.";
    // A row holds a label, the call, and the code and message expected. Several calls carry two
    // faults, and the code returned tells which check runs first: existence, then field names,
    // then the name, then the order, and protection after the order. The sequence belongs to the
    // service, not to the caller: {"ordre": -1, "nom": ""} is refused for its name. A fractional
    // order, a textual one and 18446744073709551615, which does not fit a signed 64-bit integer,
    // share the message of a negative one.
    verifierRefus({
        {"creer sans nom", [](auto &s) { s.creerMoyen(QStringLiteral("   ")); }, "nom_requis",
         "Le nom est obligatoire."},
        {"creer avec 51 caracteres", [&](auto &s) { s.creerMoyen(QString::fromStdString(long51)); }, "nom_trop_long",
         "Le nom est trop long (50 caractères)."},

        {"modifier un code absent", [](auto &s) { s.modifierMoyen(QStringLiteral("cheque"), {{"nom", "x"}}); },
         "introuvable", introuvable},
        {"le code compte exactement", [](auto &s) { s.modifierMoyen(QStringLiteral("Wave"), {{"nom", "x"}}); },
         "introuvable", introuvable},
        {"existence avant champs", [](auto &s) { s.modifierMoyen(QStringLiteral("cheque"), {{"code", "x"}}); },
         "introuvable", introuvable},
        {"changer le code", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"code", "w"}, {"nom", "W"}}); },
         "champ_inconnu", "Champ non modifiable : code."},
        {"champs avant valeurs", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"ordre", -1}, {"x", 1}}); },
         "champ_inconnu", "Champ non modifiable : x."},
        {"nom blanc", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"nom", "  "}}); }, "nom_requis",
         nomInvalide},
        {"nom nul", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"nom", nullptr}}); }, "nom_requis",
         nomInvalide},
        {"nom de 51 caracteres", [&](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"nom", long51}}); },
         "nom_requis", nomInvalide},
        {"nom qui n'est pas un texte", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"nom", 5}}); },
         "nom_requis", nomInvalide},
        {"nom avant ordre", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"ordre", -1}, {"nom", ""}}); },
         "nom_requis", nomInvalide},
        {"ordre negatif", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"ordre", -1}}); }, "ordre_invalide",
         "L'ordre ne peut pas être négatif."},
        {"ordre reel", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"ordre", 1.5}}); }, "ordre_invalide",
         "L'ordre ne peut pas être négatif."},
        {"ordre en texte", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"ordre", "2"}}); },
         "ordre_invalide", "L'ordre ne peut pas être négatif."},
        {"ordre trop grand", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"ordre", 18446744073709551615u}}); },
         "ordre_invalide", "L'ordre ne peut pas être négatif."},
        {"ordre avant protection",
         [](auto &s) { s.modifierMoyen(QStringLiteral("especes"), {{"ordre", -1}, {"actif", false}}); },
         "ordre_invalide", "L'ordre ne peut pas être négatif."},
        {"actif en texte", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"actif", "oui"}}); },
         "actif_invalide", "Le champ actif doit être vrai ou faux."},
        {"desactiver especes", [](auto &s) { s.modifierMoyen(QStringLiteral("especes"), {{"actif", false}}); },
         "moyen_protege", desactive},
        {"un moyen protege deja inactif ne change pas",
         [](auto &s) { s.modifierMoyen(QStringLiteral("credit"), {{"nom", "A credit"}}); }, "moyen_protege",
         desactive},

        {"supprimer un code absent", [](auto &s) { s.supprimerMoyen(QStringLiteral("cheque")); }, "introuvable",
         introuvable},
        {"supprimer especes", [](auto &s) { s.supprimerMoyen(QStringLiteral("especes")); }, "moyen_protege",
         "Ce moyen de paiement est indispensable : il ne peut pas être supprimé."},
        {"supprimer credit", [](auto &s) { s.supprimerMoyen(QStringLiteral("credit")); }, "moyen_protege",
         "Ce moyen de paiement est indispensable : il ne peut pas être supprimé."},
    });
}

TEST_F(ServiceMoyens, UnMoyenDejaUtiliseNeSeSupprimePas)
{
    struct Cas
    {
        const char *nom;
        // Records one use of the given code, in one table only.
        std::function<void(AppDatabase &, const QString &)> utiliser;
    };
    // A use in a single one of the three tables must be enough to block the deletion, hence one
    // case for each table.
    const std::vector<Cas> cas = {
        {"par une vente", [](AppDatabase &db, const QString &code) {
             // The uuid is built from the code so that the two calls made in one case, for "wave"
             // and "wavex", insert two distinct rows.
             db.inserer(db.ventePaiementsLocaux(), VentePaiementLocal({.uuid = QStringLiteral("vp-") + code,
                                                                       .venteUuid = QStringLiteral("v-1"),
                                                                       .moyenCode = code,
                                                                       .montantMineur = 500}));
         }},
        {"par un paiement de client seulement", [](AppDatabase &db, const QString &code) {
             db.inserer(db.paiementsClientsLocaux(),
                        PaiementsClientsLocauxCompanion::insert(QStringLiteral("pc-") + code, QStringLiteral("c-1"), code,
                                                                500, QStringLiteral("2026-03-01")));
         }},
        {"par un paiement de fournisseur seulement", [](AppDatabase &db, const QString &code) {
             db.inserer(db.paiementsFournisseursLocaux(),
                        PaiementsFournisseursLocauxCompanion::insert(QStringLiteral("pf-") + code, QStringLiteral("f-1"),
                                                                     QStringLiteral("bl-1"), code, 500,
                                                                     QStringLiteral("2026-03-01")));
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The deletion is refused each time, so the earlier codes stay taken and the cases work on
        // "wave", "wave-2" and "wave-3". A use recorded by one case therefore cannot explain the
        // refusal in the next.
        const QString code = service.creerMoyen(QStringLiteral("Wave"));
        // Drops the operation queued by the creation, so that the outbox is empty before the
        // refused deletion.
        db.supprimerTout(db.outboxOps());
        c.utiliser(db, code);
        // Another code's use does not count.
        c.utiliser(db, code + QStringLiteral("x"));
        verifierRefus({{c.nom, [&](auto &s) { s.supprimerMoyen(code); }, "moyen_utilise",
                        "Suppression impossible : ce moyen de paiement a déjà été utilisé (désactivez-le plutôt)."}});
    }
}

TEST_F(ServiceMoyens, ModifierNEnvoieQueCeQuiChangeDansLOrdreDesChamps)
{
    moyen("wave", "Wave", 3);
    // The fields are passed in reverse on purpose: the payload must list them as nom, ordre, actif
    // whatever the caller's order, with the name trimmed.
    service.modifierMoyen(QStringLiteral("wave"), {{"actif", false}, {"ordre", 5}, {"nom", " Wave Money "}});

    EXPECT_EQ(operations().front().type(), QStringLiteral("moyen_paiement.modifier"));
    EXPECT_EQ(operations().front().payload(),
              QStringLiteral(R"({"code":"wave","champs":{"nom":"Wave Money","ordre":5,"actif":false}})"));
    // The snapshot keeps the whole row as it was before the change, code included, and not only
    // the fields that were sent.
    EXPECT_EQ(seuleAnnulation(), Json::parse(R"({"multi":[{"table":"moyens_paiement_locaux","uuid":"wave",
        "ligne":{"code":"wave","nom":"Wave","actif":true,"ordre":3}}]})"));
    EXPECT_EQ(ligne(QStringLiteral("wave")),
              Json({{"code", "wave"}, {"nom", "Wave Money"}, {"actif", false}, {"ordre", 5}}));
}

TEST_F(ServiceMoyens, UnMoyenProtegeActifSeRenommeEtSeDeplace)
{
    // Protection forbids deletion and deactivation, nothing else: an active protected means can
    // still be renamed and moved. Order 0 is the lowest accepted.
    service.modifierMoyen(QStringLiteral("especes"), {{"nom", "Espèces"}, {"ordre", 0}});
    EXPECT_EQ(seulPayload(), Json::parse(R"({"code":"especes","champs":{"nom":"Espèces","ordre":0}})"));
    EXPECT_EQ(ligne(QStringLiteral("especes")),
              Json({{"code", "especes"}, {"nom", "Espèces"}, {"actif", true}, {"ordre", 0}}));
}

TEST_F(ServiceMoyens, UneModificationSansChangementNEcritRien)
{
    moyen("wave", "Wave", 3);
    const Json avant = contenu();
    // Four ways of changing nothing: no field, the same values, a name that is equal once trimmed,
    // and nulls. A null "ordre" or "actif" counts as not given, whereas a null "nom" is refused in
    // the table above.
    for (const Json &changements : {Json::object(), Json{{"nom", "Wave"}, {"ordre", 3}, {"actif", true}},
                                    Json{{"nom", "  Wave "}}, Json{{"ordre", nullptr}, {"actif", nullptr}}}) {
        SCOPED_TRACE(changements.dump());
        service.modifierMoyen(QStringLiteral("wave"), changements);
        // The content is compared as a whole, before and after, so a stray write fails the test
        // even when it leaves this row alone.
        EXPECT_EQ(contenu(), avant);
    }
}

TEST_F(ServiceMoyens, SupprimerUnMoyenQuiNAJamaisServi)
{
    // Inactive from the start, so that the snapshot below has to carry "actif":false from the row
    // itself rather than a default of true.
    moyen("wave", "Wave", 3, false);
    service.supprimerMoyen(QStringLiteral("wave"));

    EXPECT_EQ(ligne(QStringLiteral("wave")), Json());
    EXPECT_EQ(operations().front().type(), QStringLiteral("moyen_paiement.supprimer"));
    EXPECT_EQ(operations().front().payload(), QStringLiteral(R"({"code":"wave"})"));
    EXPECT_EQ(seuleAnnulation(), Json::parse(R"({"multi":[{"table":"moyens_paiement_locaux","uuid":"wave",
        "ligne":{"code":"wave","nom":"Wave","actif":false,"ordre":3}}]})"));
}

} // namespace
