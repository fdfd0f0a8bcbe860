/*
 * Drives the employee form from opening to saving: fields are filled from the stored rows or left
 * blank, a test types into them and presses "enregistrer", and the queued operations and the snack
 * bar tell the outcome. A successful save closes the form, while a refused one leaves it open with
 * the typed text. Identity and pay terms of an existing employee are saved as separate operations,
 * whereas a creation sends both in one.
 */
#include "tests/ui/rh/ecran_rh.h"

#include "data/app_database.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "ui/rh/employe_form_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// True while the form is the page on top. A save that goes through removes it, so this tells
// success from refusal.
bool ouvert(EcranRh &ecran)
{
    return dynamic_cast<EmployeFormPage *>(ecran.sommet()) != nullptr;
}

} // namespace

TEST(EmployeFormPage, UnMontantSAfficheEnUnitesSansZerosInutiles)
{
    const Monnaie xof(QStringLiteral("F CFA"), 0, QStringLiteral("XOF"));
    const Monnaie eur(QStringLiteral("€"), 2, QStringLiteral("EUR"));
    // Amounts are in minor units and divided by the currency's decimals: 550 with two decimals is
    // 5.5, 500 is 5 and 5 is 0.05, while 150000 with none stays as it is. Zero gives an empty text
    // in both currencies, so a field never opens with a 0 to erase.
    const std::tuple<qint64, const Monnaie *, const char *> cas[] = {
        {150000, &xof, "150000"}, {550, &eur, "5.5"}, {500, &eur, "5"},
        {5, &eur, "0.05"},        {0, &xof, ""},      {0, &eur, ""},
    };
    for (const auto &[montant, monnaie, attendu] : cas)
        EXPECT_EQ(EmployeFormPage::montantAffiche(montant, *monnaie), QString::fromUtf8(attendu)) << montant;
}

TEST(EmployeFormPage, LeFormulaireReprendLEmployeEtSaRemuneration)
{
    EcranRh ecran;
    ecran.employe("e-1", "Koné",
                  {.prenom = QStringLiteral("Awa"),
                   .sexe = QStringLiteral("F"),
                   .fonction = QStringLiteral("Caissière"),
                   .dateEmbauche = QStringLiteral("2024-02-01"),
                   .statut = QStringLiteral("actif")});
    // The stored 0 for sursalaire must come back as an empty field, checked below.
    ecran.remuneration("r-1", "e-1", {.salaireBaseMineur = 150000, .sursalaireMineur = 0,
                                      .mobileMoney = QStringLiteral("0102")});
    ecran.ouvrirFormulaire(QStringLiteral("e-1"));

    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Modifier l'employé"));
    EXPECT_EQ(ecran.champ("nom")->texte(), QStringLiteral("Koné"));
    EXPECT_EQ(ecran.champ("prenom")->texte(), QStringLiteral("Awa"));
    EXPECT_EQ(ecran.champ("fonction")->texte(), QStringLiteral("Caissière"));
    EXPECT_TRUE(ecran.bouton("sexe-F")->isChecked());
    EXPECT_FALSE(ecran.bouton("sexe-M")->isChecked());
    EXPECT_EQ(ecran.textes("texteEmbauche"), QStringList{QStringLiteral("Embauche le 01/02/2024")});
    EXPECT_EQ(ecran.champ("salaireBase")->texte(), QStringLiteral("150000"));
    EXPECT_EQ(ecran.champ("sursalaire")->texte(), QString());
    EXPECT_EQ(ecran.champ("mobileMoney")->texte(), QStringLiteral("0102"));

    // The chosen chip clears the choice; the other one takes it.
    EcranRh::cliquer(ecran.bouton("sexe-F"));
    EXPECT_FALSE(ecran.bouton("sexe-F")->isChecked());
    EcranRh::cliquer(ecran.bouton("sexe-M"));
    EXPECT_TRUE(ecran.bouton("sexe-M")->isChecked());
    EXPECT_FALSE(ecran.bouton("sexe-F")->isChecked());
}

TEST(EmployeFormPage, LaRemunerationNeSeMontreQuAuxDroitsQuiLOuvrent)
{
    // Either management right is enough to show the pay section. With the view right alone the
    // form still opens, but without it.
    const std::pair<QStringList, bool> cas[] = {
        {{droits::rh_employes_manage}, true},
        {{droits::rh_paie_manage}, true},
        {{droits::rh_employes_view}, false},
    };
    for (const auto &[droits, voit] : cas) {
        SCOPED_TRACE(droits.join(u',').toStdString());
        EcranRh ecran(droits);
        ecran.ouvrirFormulaire(std::nullopt);
        EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouvel employé"));
        EXPECT_EQ(ecran.textes("titreRemuneration").size(), voit ? 1 : 0);
        // champ() gives null for a field that was not built, so the salary field must be absent
        // and not merely hidden.
        EXPECT_EQ(ecran.champ("salaireBase") != nullptr, voit);
    }
}

TEST(EmployeFormPage, UnMontantIlisibleEstRefuseSurLeFormulaireSansRienEnvoyer)
{
    for (const char *champ : {"salaireBase", "sursalaire", "primeTransport"}) {
        // Not a number, a negative number, and a fraction: 12.5 is refused because the session's
        // currency, XOF, has no decimals.
        for (const char *saisie : {"abc", "-5000", "12.5"}) {
            SCOPED_TRACE(std::string(champ) + " " + saisie);
            EcranRh ecran;
            ecran.ouvrirFormulaire(std::nullopt);
            // The name is filled in so that the amount is the only thing left to refuse.
            EcranRh::remplacer(ecran.champ("nom"), QStringLiteral("Koné"));
            EcranRh::remplacer(ecran.champ(champ), QString::fromUtf8(saisie));
            EcranRh::cliquer(ecran.bouton("enregistrer"));
            // The error belongs to the field at fault, and the typed text stays there to be
            // corrected instead of being cleared or read as 0.
            EXPECT_NE(ecran.champ(champ)->erreur(), std::nullopt);
            EXPECT_EQ(ecran.champ(champ)->texte(), QString::fromUtf8(saisie));
            EXPECT_TRUE(ecran.operations().empty());
            EXPECT_TRUE(ouvert(ecran));
        }
    }
}

TEST(EmployeFormPage, UneRemunerationChangeeSEnregistreMemeSalaireDeBaseLaisseVide)
{
    struct Cas
    {
        const char *nom;
        // The stored base salary: 0 shows an empty field.
        qint64 salaireStocke;
        // What the user types between opening the form and saving it.
        std::function<void(EcranRh &)> saisir;
        // The operation types expected, in the order they are queued.
        std::vector<std::string> types;
        // The exact payload of the last operation, or null when nothing is to be sent.
        const char *remuneration;
    };
    // A change to one pay field sends all the amounts, in units and not minor units, with an empty
    // field sent as 0.0. Mobile money kept at "0102" shows that an untouched field keeps its
    // stored value. Bank and account number are not in the payload.
    const Cas cas[] = {
        {"mobile money change, salaire vide", 0,
         [](EcranRh &e) { EcranRh::remplacer(e.champ("mobileMoney"), QStringLiteral("0708")); },
         {"employe.remuneration"},
         R"({"employe_uuid":"e-1","uuid":"r-1","salaire_base":0.0,"sursalaire":0.0,"prime_transport":0.0,"mobile_money":"0708"})"},
        {"sursalaire ajoute, salaire vide", 0,
         [](EcranRh &e) { EcranRh::remplacer(e.champ("sursalaire"), QStringLiteral("25000")); },
         {"employe.remuneration"},
         R"({"employe_uuid":"e-1","uuid":"r-1","salaire_base":0.0,"sursalaire":25000.0,"prime_transport":0.0,"mobile_money":"0102"})"},
        {"salaire laisse tel quel, prime changee", 150000,
         [](EcranRh &e) { EcranRh::remplacer(e.champ("primeTransport"), QStringLiteral("30000")); },
         {"employe.remuneration"},
         R"({"employe_uuid":"e-1","uuid":"r-1","salaire_base":150000.0,"sursalaire":0.0,"prime_transport":30000.0,"mobile_money":"0102"})"},
        {"identite et remuneration", 150000,
         [](EcranRh &e) {
             EcranRh::remplacer(e.champ("telephone"), QStringLiteral("0700"));
             EcranRh::remplacer(e.champ("salaireBase"), QStringLiteral("175000"));
         },
         {"employe.modifier", "employe.remuneration"},
         R"({"employe_uuid":"e-1","uuid":"r-1","salaire_base":175000.0,"sursalaire":0.0,"prime_transport":0.0,"mobile_money":"0102"})"},
        {"rien ne change", 150000, [](EcranRh &) {}, {}, nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranRh ecran;
        ecran.employe("e-1", "Koné");
        // The bank details are stored here so that the end of the loop can check that saving
        // leaves them alone.
        ecran.remuneration("r-1", "e-1",
                           {.salaireBaseMineur = c.salaireStocke,
                            .banque = QStringLiteral("SGBCI"),
                            .numeroCompte = QStringLiteral("CI008"),
                            .mobileMoney = QStringLiteral("0102")});
        ecran.ouvrirFormulaire(QStringLiteral("e-1"));
        c.saisir(ecran);
        EcranRh::cliquer(ecran.bouton("enregistrer"));

        // Also expected when nothing changed: the form closes with the same message and queues
        // nothing.
        EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Employé enregistré."));
        EXPECT_FALSE(ouvert(ecran));
        std::vector<std::string> types;
        for (const OutboxOp &operation : ecran.operations())
            types.push_back(operation.type().toStdString());
        // Identity goes before pay, so back() below is the pay operation when both are sent.
        EXPECT_EQ(types, c.types);
        // The unchanged case stops here; its queue is empty, and back() on it would be undefined.
        if (!c.remuneration)
            continue;
        // Compared as text, so the order of the keys and the form of the numbers (0.0, not 0)
        // matter.
        EXPECT_EQ(ecran.operations().back().payload().toStdString(), c.remuneration);
        // Still a single row: the pay terms are updated under their own uuid r-1, not added a
        // second time.
        ASSERT_EQ(ecran.remunerations().size(), 1u);
        EXPECT_EQ(ecran.remunerations().front().banque(), QStringLiteral("SGBCI"));
        EXPECT_EQ(ecran.remunerations().front().numeroCompte(), QStringLiteral("CI008"));
    }
}

TEST(EmployeFormPage, UneCreationGardeLeSursalaireSaisiSansSalaireDeBase)
{
    struct Cas
    {
        const char *nom;
        std::function<void(EcranRh &)> saisir;
        const char *payload;
    };
    // The pay keys, with their own uuid, are present only if some pay field was filled. A
    // supplement alone is enough: it is kept, and the empty base salary goes out as 0.0. Fields
    // left blank are sent as null, not as empty strings.
    const Cas cas[] = {
        {"rien de la remuneration", [](EcranRh &) {},
         R"({"uuid":"u-1","nom":"Koné","prenom":null,"sexe":null,"date_naissance":null,"telephone":null,"email":null,"adresse":null,"fonction":null,"departement":null,"date_embauche":null})"},
        {"sursalaire seul",
         [](EcranRh &e) { EcranRh::remplacer(e.champ("sursalaire"), QStringLiteral("25000")); },
         R"({"uuid":"u-1","nom":"Koné","prenom":null,"sexe":null,"date_naissance":null,"telephone":null,"email":null,"adresse":null,"fonction":null,"departement":null,"date_embauche":null,"remuneration_uuid":"u-2","salaire_base":0.0,"sursalaire":25000.0,"prime_transport":0.0,"banque":null,"numero_compte":null,"mobile_money":null})"},
        {"salaire et sexe",
         [](EcranRh &e) {
             // Typed with a space between the groups, and read as 150000.
             EcranRh::remplacer(e.champ("salaireBase"), QStringLiteral("150 000"));
             EcranRh::cliquer(e.bouton("sexe-F"));
         },
         R"({"uuid":"u-1","nom":"Koné","prenom":null,"sexe":"F","date_naissance":null,"telephone":null,"email":null,"adresse":null,"fonction":null,"departement":null,"date_embauche":null,"remuneration_uuid":"u-2","salaire_base":150000.0,"sursalaire":0.0,"prime_transport":0.0,"banque":null,"numero_compte":null,"mobile_money":null})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranRh ecran;
        ecran.ouvrirFormulaire(std::nullopt);
        EcranRh::remplacer(ecran.champ("nom"), QStringLiteral("Koné"));
        c.saisir(ecran);
        EcranRh::cliquer(ecran.bouton("enregistrer"));
        // Also shows that a creation is one operation, pay terms included, unlike a modification.
        ASSERT_EQ(ecran.operations().size(), 1u);
        // The session's uuids are random: compared under fixed names.
        Json payload = ecran.payload(ecran.operations().front());
        // Checked before the uuid is overwritten: the operation must carry the same one as the row
        // stored locally.
        EXPECT_EQ(payload.at("uuid"), ecran.db().selectionner(ecran.db().employesLocaux()).front().uuid().toStdString());
        payload["uuid"] = "u-1";
        // operator[] adds a missing key, so without this test the case with no pay terms would
        // gain one.
        if (payload.contains("remuneration_uuid"))
            payload["remuneration_uuid"] = "u-2";
        // ordered_json keeps the order of insertion and replacing a value does not move its key,
        // so the texts can be compared whole.
        EXPECT_EQ(payload.dump(), c.payload);
        EXPECT_FALSE(ouvert(ecran));
    }
}

TEST(EmployeFormPage, UnRefusDuServiceLaisseLeFormulaireOuvertEnRouge)
{
    EcranRh ecran;
    ecran.ouvrirFormulaire(std::nullopt);
    EcranRh::remplacer(ecran.champ("nom"), QStringLiteral("Koné"));
    // No dot after the @, which is enough for the address to be refused; the name is valid, so
    // nothing else can be the cause.
    EcranRh::remplacer(ecran.champ("email"), QStringLiteral("awa@exemple"));
    EcranRh::cliquer(ecran.bouton("enregistrer"));
    // This refusal is told in the red snack bar, where an unreadable amount is marked on its own
    // field.
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Adresse e-mail invalide."));
    EXPECT_TRUE(ouvert(ecran));
    EXPECT_TRUE(ecran.operations().empty());
    // What was typed is kept, so the user corrects the address instead of starting over.
    EXPECT_EQ(ecran.champ("email")->texte(), QStringLiteral("awa@exemple"));
}
