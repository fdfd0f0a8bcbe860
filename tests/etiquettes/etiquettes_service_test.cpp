/*
 * Runs EtiquettesService against a temporary app database and checks what it returns as well as
 * what it leaves in the etiquettes_modeles state entry. Tests fill that entry either through
 * sauvegarder or by writing raw text, which lets them present lists the service would not write
 * itself. The stored text is then read back directly, so a wrong order, a lost entry or a write
 * after a refusal shows up even when the service's own answer looks right.
 */
#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "tests/etiquettes/essai_etiquettes.h"
#include "etiquettes/etiquettes_service.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;
using testing::ElementsAre;
using testing::Optional;

// Fields other than id and name keep their defaults, which pass validation, so sauvegarder accepts
// the result as it is.
ModeleEtiquette modele(const char *id, const char *nom)
{
    ModeleEtiquette m;
    m.id = QString::fromUtf8(id);
    m.nom = QString::fromUtf8(nom);
    return m;
}

// List order is kept, so ElementsAre on the result checks positions as well as membership.
std::vector<QString> ids(const std::vector<ModeleEtiquette> &modeles)
{
    std::vector<QString> resultat;
    for (const ModeleEtiquette &m : modeles)
        resultat.push_back(m.id);
    return resultat;
}

class ServiceEtiquettes : public testing::Test
{
protected:
    // The optional tells an entry that was never written (nullopt) from one holding a text such as
    // "[]".
    std::optional<QString> stocke() { return app.base().lireEtat(QStringLiteral("etiquettes_modeles")); }
    // With nothing stored the parse throws, so a missing entry fails the test instead of comparing
    // as some JSON value.
    Json stockeJson() { return Json::parse(stocke().value_or(QString()).toStdString()); }
    void stocker(const QString &texte) { app.base().ecrireEtat(QStringLiteral("etiquettes_modeles"), texte); }
    void stocker(const Json &json) { stocker(QString::fromStdString(json.dump())); }

    // Must stay declared before service: members are built in declaration order, and service is
    // constructed from app.base().
    AppTemporaire app;
    EtiquettesService service{app.base()};
};

TEST_F(ServiceEtiquettes, lesModelesIntegresViennentAvantCeuxDeLaSociete)
{
    EXPECT_THAT(ids(service.tousLesModeles()),
                ElementsAre("predef-rayon", "predef-petite", "predef-rouleau58", "predef-a4"));
    EXPECT_TRUE(service.modelesPerso().modeles.empty());
    EXPECT_EQ(service.dernierModeleId(), std::nullopt);

    // Stored as b then a, so the result proves that the saved order is kept and nothing sorts by
    // id or name.
    stocker(Json::array({modele("b", "Deuxieme").toJson(), modele("a", "Premier").toJson()}));
    EXPECT_THAT(ids(service.tousLesModeles()),
                ElementsAre("predef-rayon", "predef-petite", "predef-rouleau58", "predef-a4", "b", "a"));
}

TEST_F(ServiceEtiquettes, sauvegarderAjouteOuRemplaceAuMemeId)
{
    const ModeleEtiquette a = modele("a", "Premier");
    const ModeleEtiquette b = modele("b", "Deuxieme");
    service.sauvegarder(a);
    service.sauvegarder(b);
    ModeleEtiquette aChange = a;
    aChange.nom = QStringLiteral("Premier change");
    aChange.texteLibre = QStringLiteral("PROMO");
    // Same id as the first entry: it is replaced where it stands, giving aChange, b rather than b,
    // aChange.
    service.sauvegarder(aChange);

    EXPECT_THAT(service.modelesPerso().modeles, ElementsAre(aChange, b));
    EXPECT_EQ(stockeJson(), Json::array({aChange.toJson(), b.toJson()}));
    // Parsed JSON holds 50 and 50.0 to be equal; comparing raw text also pins how numbers are
    // written and the compact layout.
    EXPECT_EQ(stocke(), QString::fromStdString(Json::array({aChange.toJson(), b.toJson()}).dump()));
}

TEST_F(ServiceEtiquettes, unModeleInvalideEstRefuseSansRienEcrire)
{
    ModeleEtiquette invalide = modele("a", "Trop petit");
    // Just under the 15 mm minimum width, while the name and the default height stay valid, so
    // this is the one rule broken.
    invalide.largeurMm = 14.9;
    try {
        service.sauvegarder(invalide);
        ADD_FAILURE() << "an invalid model was saved";
    } catch (const OrvantisException &erreur) {
        EXPECT_EQ(erreur.code(), QStringLiteral("modele_invalide"));
        EXPECT_EQ(erreur.message(), QStringLiteral("Étiquette trop petite (minimum 15 x 10 mm)."));
    }
    // Still nullopt rather than "[]": validation has to come before the first write.
    EXPECT_EQ(stocke(), std::nullopt);
}

TEST_F(ServiceEtiquettes, supprimerRetireLeModeleEtOublieLeDernierSiCEstLui)
{
    service.sauvegarder(modele("a", "Premier"));
    service.sauvegarder(modele("b", "Deuxieme"));
    service.memoriserDernier(QStringLiteral("a"));
    EXPECT_THAT(service.dernierModeleId(), Optional(QStringLiteral("a")));

    service.supprimer(QStringLiteral("a"));
    EXPECT_THAT(ids(service.modelesPerso().modeles), ElementsAre("b"));
    // The deleted model was the remembered one. Its id is overwritten, not removed: the optional
    // still holds a value.
    EXPECT_THAT(service.dernierModeleId(), Optional(QString()));

    // A built-in id can be remembered too. Deleting an unknown id, then b, must leave it alone,
    // since neither is the remembered model.
    service.memoriserDernier(QStringLiteral("predef-a4"));
    service.supprimer(QStringLiteral("inconnu"));
    EXPECT_THAT(ids(service.modelesPerso().modeles), ElementsAre("b"));
    service.supprimer(QStringLiteral("b"));
    // Removing the final custom model keeps the entry, as an empty array.
    EXPECT_THAT(stocke(), Optional(QStringLiteral("[]")));
    EXPECT_THAT(service.dernierModeleId(), Optional(QStringLiteral("predef-a4")));
}

TEST_F(ServiceEtiquettes, unModeleSansIdEnRecoitUnNouveauAChaqueLecture)
{
    stocker(Json::array({Json{{"nom", "Sans id"}}}));
    const ModeleEtiquette lu = service.modelesPerso().modeles.at(0);
    // Reading does not write the generated id back, so two reads of the same entry give two ids.
    EXPECT_NE(service.modelesPerso().modeles.at(0).id, lu.id);
    EXPECT_EQ(lu.nom, QStringLiteral("Sans id"));

    ModeleEtiquette change = lu;
    change.nom = QStringLiteral("Avec id");
    // The id in change exists nowhere in the stored list, so the save finds no match and appends:
    // the entry without id stays first and the copy becomes the second.
    service.sauvegarder(change);
    const auto apres = service.modelesPerso().modeles;
    ASSERT_EQ(apres.size(), 2U);
    EXPECT_EQ(apres[0].nom, QStringLiteral("Sans id"));
    EXPECT_EQ(apres[1], change);
}

TEST_F(ServiceEtiquettes, uneListeVideNeDonneAucunModele)
{
    for (const QString &texte : {QString(), QStringLiteral("[]")}) {
        SCOPED_TRACE(texte.toStdString());
        stocker(texte);
        const ModelesPerso perso = service.modelesPerso();
        EXPECT_TRUE(perso.modeles.empty());
        EXPECT_EQ(perso.illisibles, 0);
        EXPECT_FALSE(perso.listeIllisible);
    }
}

// A damaged list must not be replaced by what little could be read of it.
TEST_F(ServiceEtiquettes, uneListeIllisibleCacheLesModelesEtRefuseToutEcriture)
{
    // Four kinds of damage: JSON cut off midway, an object and a string that parse but are not
    // arrays, and a lone space that does not parse.
    for (const QString &texte : {QStringLiteral("[{\"id\":\"a\",\"nom\":\"Coupe"), QStringLiteral("{\"id\":\"a\"}"),
                                 QStringLiteral("\"texte\""), QStringLiteral(" ")}) {
        SCOPED_TRACE(texte.toStdString());
        stocker(texte);
        // Remembers the very id that supprimer is asked for below, so forgetting it before the
        // list is found unreadable would be caught.
        service.memoriserDernier(QStringLiteral("a"));

        const ModelesPerso perso = service.modelesPerso();
        EXPECT_TRUE(perso.listeIllisible);
        EXPECT_TRUE(perso.modeles.empty());
        EXPECT_EQ(service.tousLesModeles().size(), 4U);
        EXPECT_THAT([&] { service.sauvegarder(modele("b", "Nouveau")); }, LeveCode("modeles_illisibles"));
        EXPECT_THAT([&] { service.supprimer(QStringLiteral("a")); }, LeveCode("modeles_illisibles"));
        EXPECT_THAT(stocke(), Optional(texte));
        EXPECT_THAT(service.dernierModeleId(), Optional(QStringLiteral("a")));
    }
    // The last damaged text of the loop is still stored, so this save is refused as well; catching
    // by hand gives access to the message.
    try {
        service.sauvegarder(modele("b", "Nouveau"));
        ADD_FAILURE() << "a damaged list was replaced";
    } catch (const OrvantisException &erreur) {
        EXPECT_EQ(erreur.message(),
                  QStringLiteral(
                      "La liste des modèles enregistrés est illisible : rien n'est enregistré pour ne pas la perdre."));
    }
}

TEST_F(ServiceEtiquettes, uneEntreeIllisibleResteTelleQuelleASaPlace)
{
    // Fails to read because colonnes is text; the unknown key avenir is there to prove that such
    // an entry is kept whole, nested values included.
    const Json typeFaux = {{"id", "x"}, {"colonnes", "trois"}, {"avenir", {1, 2.5}}};
    stocker(Json::array({modele("a", "Premier").toJson(), typeFaux, 7, modele("b", "Deuxieme").toJson()}));
    const ModelesPerso perso = service.modelesPerso();
    EXPECT_THAT(ids(perso.modeles), ElementsAre("a", "b"));
    EXPECT_EQ(perso.illisibles, 2);
    EXPECT_FALSE(perso.listeIllisible);

    const ModeleEtiquette c = modele("c", "Troisieme");
    ModeleEtiquette bChange = modele("b", "Deuxieme change");
    // c goes to the end while b is replaced at its place after the two unreadable entries, so 5
    // entries remain in the order a, typeFaux, 7, b, c.
    service.sauvegarder(c);
    service.sauvegarder(bChange);
    EXPECT_EQ(stockeJson(),
              Json::array({modele("a", "Premier").toJson(), typeFaux, 7, bChange.toJson(), c.toJson()}));

    service.supprimer(QStringLiteral("a"));
    // The id x belongs to an unreadable entry, so this deletes nothing: supprimer must not drop
    // what it could not read.
    service.supprimer(QStringLiteral("x"));
    EXPECT_EQ(stockeJson(), Json::array({typeFaux, 7, bChange.toJson(), c.toJson()}));
    EXPECT_EQ(service.modelesPerso().illisibles, 2);
}

} // namespace
