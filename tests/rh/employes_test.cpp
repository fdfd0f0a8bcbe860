/*
 * Checks the writes the service makes on employees and their pay terms: creation, modification,
 * status, pay and deletion, then the full name and the observed lists. For a write, the tests
 * compare the JSON payload and the undo snapshot as text, and the local rows as they end up.
 * Refused calls go through verifierRefus, which also proves that nothing was written. Exact texts
 * depend on the uuid counter and the base currency, which the tests set again before relying on
 * them. Amounts are stored in minor units and sent in units of the currency.
 */
#include "gestion/droits.h"
#include "tests/rh/banc_rh.h"

#include "data/requete_surveillee.h"
#include "gestion/gestion_exception.h"

namespace {

using Json = nlohmann::ordered_json;

class Employes : public BancRh
{
};

// The name given first replaces any name held in autres, so a case can name just the other fields
// it cares about.
EmployeSaisie saisie(const QString &nom, EmployeSaisie autres = {})
{
    autres.nom = nom;
    return autres;
}

// An employee with every identity column filled, as the pull brings it.
EmployesLocauxCompanion complet()
{
    // Number, departure date and status are filled in although the form has no field for them: the
    // modification test relies on this to see that they survive. The departure date beside a
    // status other than parti is on purpose a state the modification must leave alone.
    return {.matricule = QStringLiteral("EMP-007"),
            .prenom = QStringLiteral("Awa"),
            .sexe = QStringLiteral("F"),
            .dateNaissance = QStringLiteral("1990-05-04"),
            .telephone = QStringLiteral("0700000000"),
            .email = QStringLiteral("awa@exemple.ci"),
            .adresse = QStringLiteral("Cocody"),
            .fonction = QStringLiteral("Caissière"),
            .departement = QStringLiteral("Ventes"),
            .dateEmbauche = QStringLiteral("2024-02-01"),
            .dateDepart = QStringLiteral("2025-01-31"),
            .statut = QStringLiteral("suspendu")};
}

// What the form gives back for that employee when nothing was touched.
EmployeSaisie saisieDeComplet()
{
    // Has to match complet field by field, with dates as QDate where the row holds text. If the
    // two drift apart, the check that an untouched form queues nothing fails.
    return {.nom = QStringLiteral("Koné"),
            .prenom = QStringLiteral("Awa"),
            .sexe = QStringLiteral("F"),
            .telephone = QStringLiteral("0700000000"),
            .email = QStringLiteral("awa@exemple.ci"),
            .adresse = QStringLiteral("Cocody"),
            .fonction = QStringLiteral("Caissière"),
            .departement = QStringLiteral("Ventes"),
            .dateEmbauche = QDate(2024, 2, 1),
            .dateNaissance = QDate(1990, 5, 4)};
}

const char *const negatifBase = "salaire_negatif";
const char *const negatifSursalaire = "sursalaire_negatif";
const char *const negatifTransport = "prime_transport_negative";

} // namespace

TEST_F(Employes, chaqueEcritureDemandeSonDroitAvantToutControle)
{
    employe(QStringLiteral("e-1"), QStringLiteral("Koné"));
    struct Cas
    {
        const char *nom;
        // Any one of these rights must open the operation by itself, without the others.
        QStringList droitsSuffisants;
        std::function<void()> action;
    };
    // An empty name and an invalid sex: a form that is bound to be refused once the check of the
    // right has passed.
    const EmployeSaisie vide = saisie({}, {.sexe = QStringLiteral("x")});
    // Each call is wrong beyond its right, by an unknown employee, a negative amount or a bad
    // form. With the right it is therefore still refused, for another reason, and nothing is
    // written that could disturb the next case. Pay terms accept either of two rights, the one on
    // employees or the one on payroll.
    const Cas cas[] = {
        {"creation", {droits::rh_employes_manage}, [&] { service.creerEmploye(vide, -1, -1, -1, {}); }},
        {"modification", {droits::rh_employes_manage},
         [&] { service.modifierEmploye(QStringLiteral("absent"), vide); }},
        {"statut", {droits::rh_employes_manage},
         [&] { service.changerStatut(QStringLiteral("absent"), QStringLiteral("inconnu")); }},
        {"suppression", {droits::rh_employes_supprimer},
         [&] { service.supprimerEmploye(QStringLiteral("absent")); }},
        {"remuneration", {droits::rh_employes_manage, droits::rh_paie_manage},
         [&] { service.definirRemuneration(QStringLiteral("absent"), -1, 0, 0, {}); }},
    };
    const QStringList tous = {droits::rh_employes_view, droits::rh_employes_manage, droits::rh_employes_supprimer,
                              droits::rh_paie_manage, droits::rh_conges_manage, droits::rh_presences_manage};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // First half: every right of the list except those that suffice. This is stricter than
        // granting none, as it would catch an operation that accepts a neighbouring right.
        QStringList autres = tous;
        for (const QString &droit : c.droitsSuffisants)
            autres.removeAll(droit);
        seulement(autres);
        verifierRefus(c.action, "droit_insuffisant");
        // Each of the codes is enough on its own: the check that follows answers.
        for (const QString &droit : c.droitsSuffisants) {
            seulement({droit});
            // Second half: with a single sufficient right the call must get past the check and
            // fail on its data. No exception at all is a failure too, since each of these calls is
            // invalid.
            try {
                c.action();
                ADD_FAILURE() << "accepte";
            } catch (const GestionException &refus) {
                EXPECT_NE(refus.code(), QStringLiteral("droit_insuffisant")) << droit.toStdString();
            }
        }
    }
}

TEST_F(Employes, lesSaisiesEtMontantsInvalidesSontRefusesDansLeurOrdreSansRienEcrire)
{
    employe(QStringLiteral("e-1"), QStringLiteral("Koné"));
    struct Cas
    {
        const char *nom;
        EmployeSaisie saisie;
        const char *code;
    };
    // The checks run in the order name, sex, e-mail, and the first one that fails gives the code,
    // so a form with several faults has a predictable answer. A sex that is set but empty is
    // invalid, while one left unset is accepted; the letters are compared with their case, so m is
    // refused.
    const Cas cas[] = {
        {"nom vide", saisie({}), "nom_requis"},
        {"nom de blancs", saisie(QStringLiteral(" \t ")), "nom_requis"},
        // The name first, whatever else is wrong.
        {"nom vide et sexe faux", saisie({}, {.sexe = QStringLiteral("X"), .email = QStringLiteral("x")}),
         "nom_requis"},
        {"sexe en minuscule", saisie(QStringLiteral("Koné"), {.sexe = QStringLiteral("m")}), "sexe_invalide"},
        {"sexe vide", saisie(QStringLiteral("Koné"), {.sexe = QString()}), "sexe_invalide"},
        {"sexe faux avant e-mail faux", saisie(QStringLiteral("Koné"), {.sexe = QStringLiteral("H"), .email = QStringLiteral("x")}),
         "sexe_invalide"},
        {"e-mail sans point apres l'arobase", saisie(QStringLiteral("Koné"), {.email = QStringLiteral("awa@exemple")}),
         "email_invalide"},
        {"e-mail avec un blanc", saisie(QStringLiteral("Koné"), {.email = QStringLiteral("awa koné@exemple.ci")}),
         "email_invalide"},
        {"e-mail sans arobase", saisie(QStringLiteral("Koné"), {.email = QStringLiteral("awa.exemple.ci")}),
         "email_invalide"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The amounts are valid, so the form alone can cause the refusal.
        verifierRefus([&] { service.creerEmploye(c.saisie, 1000, 0, 0, {}); }, c.code);
        // Aimed at an employee who exists, so that the code speaks of the form and not of a
        // missing row. Creation and modification must give the same answer to the same form.
        verifierRefus([&] { service.modifierEmploye(QStringLiteral("e-1"), c.saisie); }, c.code);
    }

    struct Montants
    {
        const char *nom;
        // Absent when no salary was typed, which is not the same as a salary of 0.
        std::optional<qint64> base;
        qint64 sursalaire;
        qint64 transport;
        const char *code;
    };
    const Montants montants[] = {
        {"salaire de base negatif", -1, 0, 0, negatifBase},
        {"sursalaire negatif", 100000, -1, 0, negatifSursalaire},
        {"prime de transport negative", 100000, 0, -500, negatifTransport},
        // Even with no pay terms to write, a negative amount is not dropped silently.
        {"sursalaire negatif sans salaire", std::nullopt, -1, 0, negatifSursalaire},
    };
    const EmployeSaisie valide = saisie(QStringLiteral("Traoré"));
    for (const Montants &m : montants) {
        SCOPED_TRACE(m.nom);
        verifierRefus([&] { service.creerEmploye(valide, m.base, m.sursalaire, m.transport, {}); },
                      m.code);
        // definirRemuneration takes a plain amount, so the case without a base salary can be tried
        // on creation alone.
        if (m.base)
            verifierRefus(
                [&] { service.definirRemuneration(QStringLiteral("e-1"), *m.base, m.sursalaire, m.transport, {}); },
                m.code);
    }
    // Zero is an accepted amount, so the unknown employee is the only thing left to refuse.
    verifierRefus([&] { service.definirRemuneration(QStringLiteral("absent"), 0, 0, 0, {}); }, "employe_introuvable");
}

TEST_F(Employes, laCreationEnvoieLEmployeEtSaRemunerationSeulementQuandElleEstDonnee)
{
    struct Cas
    {
        const char *nom;
        EmployeSaisie saisie;
        std::optional<qint64> base;
        qint64 sursalaire;
        qint64 transport;
        std::optional<QString> mobile;
        bool euros;
        const char *payload;
    };
    // Typed with blanks around several fields, which must be trimmed, and an address made of
    // blanks, which must become null. The birth year 990 checks that the date is written with four
    // digits, as 0990-05-04.
    const EmployeSaisie typee = {.nom = QStringLiteral("  Koné "),
                                 .prenom = QStringLiteral(" Awa "),
                                 .sexe = QStringLiteral("F"),
                                 .telephone = QStringLiteral(" 07 00 "),
                                 .email = QStringLiteral("  awa@exemple.ci  "),
                                 .adresse = QStringLiteral("   "),
                                 .fonction = QStringLiteral("Caissière"),
                                 .departement = {},
                                 .dateEmbauche = QDate(2024, 2, 1),
                                 .dateNaissance = QDate(990, 5, 4)};
    // Pay terms go with the employee when a base salary is given, 0 included, or when a mobile
    // money number remains after trimming. With neither, as in the second case, the bonus of 25000
    // is dropped along with the rest. With the number alone, the missing salary is sent as 0.0.
    // Amounts follow the currency: 150000 in XOF is sent as 150000.0, while 5050 in EUR is sent as
    // 50.5 and 1 as 0.01.
    const Cas cas[] = {
        {"tout donne", typee, 150000, 25000, 30000, QStringLiteral(" 0102030405 "), false,
         R"({"uuid":"u-1","nom":"Koné","prenom":"Awa","sexe":"F","date_naissance":"0990-05-04","telephone":"07 00","email":"awa@exemple.ci","adresse":null,"fonction":"Caissière","departement":null,"date_embauche":"2024-02-01","remuneration_uuid":"u-2","salaire_base":150000.0,"sursalaire":25000.0,"prime_transport":30000.0,"banque":null,"numero_compte":null,"mobile_money":"0102030405"})"},
        {"sans salaire ni mobile money", saisie(QStringLiteral("Traoré")), std::nullopt, 25000, 0,
         QStringLiteral("  "), false,
         R"({"uuid":"u-1","nom":"Traoré","prenom":null,"sexe":null,"date_naissance":null,"telephone":null,"email":null,"adresse":null,"fonction":null,"departement":null,"date_embauche":null})"},
        {"mobile money seul", saisie(QStringLiteral("Traoré")), std::nullopt, 25000, 5000, QStringLiteral("0102"),
         false,
         R"({"uuid":"u-1","nom":"Traoré","prenom":null,"sexe":null,"date_naissance":null,"telephone":null,"email":null,"adresse":null,"fonction":null,"departement":null,"date_embauche":null,"remuneration_uuid":"u-2","salaire_base":0.0,"sursalaire":25000.0,"prime_transport":5000.0,"banque":null,"numero_compte":null,"mobile_money":"0102"})"},
        {"salaire nul", saisie(QStringLiteral("Traoré")), 0, 0, 0, std::nullopt, false,
         R"({"uuid":"u-1","nom":"Traoré","prenom":null,"sexe":null,"date_naissance":null,"telephone":null,"email":null,"adresse":null,"fonction":null,"departement":null,"date_embauche":null,"remuneration_uuid":"u-2","salaire_base":0.0,"sursalaire":0.0,"prime_transport":0.0,"banque":null,"numero_compte":null,"mobile_money":null})"},
        {"en euros", saisie(QStringLiteral("Traoré"), {.sexe = QStringLiteral("M")}), 5050, 1, 0, std::nullopt, true,
         R"({"uuid":"u-1","nom":"Traoré","prenom":null,"sexe":"M","date_naissance":null,"telephone":null,"email":null,"adresse":null,"fonction":null,"departement":null,"date_embauche":null,"remuneration_uuid":"u-2","salaire_base":50.5,"sursalaire":0.01,"prime_transport":0.0,"banque":null,"numero_compte":null,"mobile_money":null})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.employesLocaux());
        base.supprimerTout(base.remunerationsLocales());
        base.supprimerTout(base.outboxOps());
        // The payloads name u-1 and u-2, so the counter has to start over for each case, and the
        // tables above must be empty before the same uuids are used again.
        uuids = 0;
        // Set in both directions, so that a case in XOF does not depend on its place before the
        // one in euros.
        baseEn(c.euros ? QStringLiteral("EUR") : QStringLiteral("XOF"));

        // The employee takes the first uuid and the pay terms the second. The expected payloads
        // and snapshots rest on this order.
        EXPECT_EQ(service.creerEmploye(c.saisie, c.base, c.sursalaire, c.transport, c.mobile), QStringLiteral("u-1"));

        EXPECT_EQ(seulPayload(), c.payload);
        const OutboxOp op = operations().front();
        EXPECT_EQ(op.type(), QStringLiteral("employe.creer"));
        // Read from the expected payload, so the snapshot and the local row are held to the same
        // decision without one more field in the table.
        const bool avecRemuneration = Json::parse(c.payload).contains("remuneration_uuid");
        // Null rows, because neither existed before. A creation with pay terms is a single
        // operation whose snapshot covers both tables, the employee first, so undoing it removes
        // both.
        EXPECT_EQ(annulation(op),
                  avecRemuneration ? instantane({{"employes_locaux", QStringLiteral("u-1"), nullptr},
                                                 {"remunerations_locales", QStringLiteral("u-2"), nullptr}})
                                   : instantane({{"employes_locaux", QStringLiteral("u-1"), nullptr}}));
        ASSERT_EQ(employes().size(), 1u);
        const EmployeLocal cree = employes().front();
        EXPECT_EQ(cree.nom(), c.saisie.nom.trimmed());
        EXPECT_EQ(cree.statut(), QStringLiteral("actif"));
        // The form has no field for the number, and the local row is left without one; the payload
        // does not carry it either.
        EXPECT_EQ(cree.matricule(), std::nullopt);
        EXPECT_EQ(cree.dateDepart(), std::nullopt);
        if (!avecRemuneration) {
            EXPECT_TRUE(remunerations().empty());
            continue;
        }
        // The local row keeps the amounts in minor units, as given to the call, whatever the
        // currency: 5050 stays 5050 here although the payload says 50.5. The bank and account
        // number stay absent, since a creation takes neither.
        EXPECT_EQ(remunerations(), std::vector<RemunerationLocale>({RemunerationLocale(
                                       {.uuid = QStringLiteral("u-2"),
                                        .employeUuid = QStringLiteral("u-1"),
                                        .salaireBaseMineur = c.base.value_or(0),
                                        .sursalaireMineur = c.sursalaire,
                                        .primeTransportMineur = c.transport,
                                        .mobileMoney = c.mobile ? std::optional(c.mobile->trimmed()) : std::nullopt})}));
    }
    // The typed row, cleaned, as the first case stored it.
    base.supprimerTout(base.employesLocaux());
    // Pay terms of the last case are still in their table. That does no harm, because this
    // creation gives neither a salary nor a number and so writes none.
    uuids = 0;
    service.creerEmploye(typee, std::nullopt, 0, 0, {});
    // The fields missing from this list must be absent from the row: the address of blanks, the
    // department left empty, the number and the departure date.
    EXPECT_EQ(employes().front(), EmployeLocal({.uuid = QStringLiteral("u-1"),
                                                .nom = QStringLiteral("Koné"),
                                                .prenom = QStringLiteral("Awa"),
                                                .sexe = QStringLiteral("F"),
                                                .dateNaissance = QStringLiteral("0990-05-04"),
                                                .telephone = QStringLiteral("07 00"),
                                                .email = QStringLiteral("awa@exemple.ci"),
                                                .fonction = QStringLiteral("Caissière"),
                                                .dateEmbauche = QStringLiteral("2024-02-01"),
                                                .statut = QStringLiteral("actif")}));
}

TEST_F(Employes, laModificationNEnvoieQueLesChampsChangesEtGardeNumeroStatutEtDepart)
{
    employe(QStringLiteral("e-1"), QStringLiteral("Koné"), complet());
    // Stays valid as the expected snapshot for all the cases below, since each of them puts the
    // same row back before its change.
    const EmployeLocal avant = employes().front();

    // Saving an untouched form is accepted and simply queues nothing.
    service.modifierEmploye(QStringLiteral("e-1"), saisieDeComplet());
    EXPECT_TRUE(operations().empty()) << "rien ne change";

    struct Cas
    {
        const char *nom;
        // Edits a form that otherwise matches the stored row, so the differences are exactly what
        // the case sets.
        std::function<void(EmployeSaisie &)> changer;
        // The changed fields as sent, or a null pointer when nothing must be queued.
        const char *champs;
    };
    // Values are cleaned before they are compared: a name with blanks around it equals the stored
    // one and sends nothing, while a phone made of blanks becomes null and is sent as such. Null
    // clears a field; a field left out of the payload is unchanged. The last case sets its fields
    // in one order and expects them in another, name, birth date, e-mail, hiring date, so the
    // payload does not depend on the order of edits.
    const Cas cas[] = {
        {"telephone efface", [](EmployeSaisie &s) { s.telephone = QStringLiteral("  "); }, R"({"telephone":null})"},
        {"blancs autour seulement", [](EmployeSaisie &s) { s.nom = QStringLiteral("  Koné  "); }, nullptr},
        {"sexe retire", [](EmployeSaisie &s) { s.sexe.reset(); }, R"({"sexe":null})"},
        {"plusieurs, dans l'ordre des colonnes",
         [](EmployeSaisie &s) {
             s.dateEmbauche = QDate(2024, 3, 1);
             s.nom = QStringLiteral("Koné-Diallo");
             s.email = QStringLiteral(" awa@orvantis.ci ");
             s.dateNaissance.reset();
         },
         R"({"nom":"Koné-Diallo","date_naissance":null,"email":"awa@orvantis.ci","date_embauche":"2024-03-01"})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.outboxOps());
        // The row is put back as it was pulled, so the changes of one case are not part of the
        // comparison in the next.
        base.supprimerTout(base.employesLocaux());
        employe(QStringLiteral("e-1"), QStringLiteral("Koné"), complet());
        EmployeSaisie typee = saisieDeComplet();
        c.changer(typee);

        service.modifierEmploye(QStringLiteral("e-1"), typee);

        if (!c.champs) {
            EXPECT_TRUE(operations().empty());
            continue;
        }
        const Json attendu = {{"uuid", "e-1"}, {"champs", Json::parse(c.champs)}};
        // Parsing and dumping again keeps the order of the keys, because Json is ordered, so the
        // order of the changed fields is checked too.
        EXPECT_EQ(seulPayload(), attendu.dump());
        const OutboxOp op = operations().front();
        EXPECT_EQ(op.type(), QStringLiteral("employe.modifier"));
        // The payload carries the changed fields, but the snapshot holds the entire former row,
        // which is what it takes to put it back.
        EXPECT_EQ(annulation(op), instantane({{"employes_locaux", QStringLiteral("e-1"), avant.toJson()}}));
        const EmployeLocal apres = employes().front();
        // These three are not in the form. A modification that rebuilt the row from the form would
        // lose them.
        EXPECT_EQ(apres.matricule(), avant.matricule());
        EXPECT_EQ(apres.statut(), avant.statut());
        EXPECT_EQ(apres.dateDepart(), avant.dateDepart());
    }
    verifierRefus([&] { service.modifierEmploye(QStringLiteral("absent"), saisieDeComplet()); }, "employe_introuvable");
}

TEST_F(Employes, leStatutPartiDateLeDepartEtUnRetourLEffaceIciCommeSurLeServeur)
{
    employe(QStringLiteral("e-1"), QStringLiteral("Koné"));
    // Late in the evening: the departure date must be the day shown by the clock, 3 March, with no
    // shift to the next day.
    app.maintenant = QDateTime(QDate(2025, 3, 3), QTime(23, 30));
    struct Etape
    {
        const char *statut;
        const char *payload;
        std::optional<QString> depart;
    };
    // The steps follow one another on the same row. Leaving dates the departure, and a change to
    // either of the other two statuses clears it with an explicit null in the payload. The second
    // departure checks that the date is written again after having been cleared.
    const Etape etapes[] = {
        {"parti", R"({"uuid":"e-1","statut":"parti","date_depart":"2025-03-03"})", QStringLiteral("2025-03-03")},
        {"actif", R"({"uuid":"e-1","statut":"actif","date_depart":null})", std::nullopt},
        {"parti", R"({"uuid":"e-1","statut":"parti","date_depart":"2025-03-03"})", QStringLiteral("2025-03-03")},
        {"suspendu", R"({"uuid":"e-1","statut":"suspendu","date_depart":null})", std::nullopt},
        // The same status again is one more operation.
        {"suspendu", R"({"uuid":"e-1","statut":"suspendu","date_depart":null})", std::nullopt},
    };
    for (const Etape &e : etapes) {
        SCOPED_TRACE(e.statut);
        base.supprimerTout(base.outboxOps());
        // Read before the call, as the snapshot must hold the row left by the previous step and
        // not the one from the start of the test.
        const EmployeLocal avant = employes().front();

        service.changerStatut(QStringLiteral("e-1"), QString::fromUtf8(e.statut));

        EXPECT_EQ(seulPayload(), e.payload);
        EXPECT_EQ(operations().front().type(), QStringLiteral("employe.statut"));
        EXPECT_EQ(annulation(operations().front()),
                  instantane({{"employes_locaux", QStringLiteral("e-1"), avant.toJson()}}));
        EXPECT_EQ(employes().front().statut(), QString::fromUtf8(e.statut));
        EXPECT_EQ(employes().front().dateDepart(), e.depart);
    }
    // The status is compared exactly: a capital letter, an empty text or an unknown word is
    // refused, even for an employee who exists.
    for (const char *faux : {"Actif", "", "licencie"})
        verifierRefus([&] { service.changerStatut(QStringLiteral("e-1"), QString::fromUtf8(faux)); },
                      "statut_invalide");
    verifierRefus([&] { service.changerStatut(QStringLiteral("absent"), QStringLiteral("actif")); }, "employe_introuvable");
}

TEST_F(Employes, definirLaRemunerationGardeSonUuidEtLesCoordonneesBancairesDuServeur)
{
    employe(QStringLiteral("e-1"), QStringLiteral("Koné"));
    employe(QStringLiteral("e-2"), QStringLiteral("Traoré"));
    // Holds bank details that definirRemuneration has no argument for, and a mobile money number
    // that it does take. The first must survive the call; the second is replaced.
    remunerationPullee(QStringLiteral("r-1"), QStringLiteral("e-1"),
                       {.salaireBaseMineur = 100000,
                        .sursalaireMineur = 1000,
                        .banque = QStringLiteral("SGBCI"),
                        .numeroCompte = QStringLiteral("CI008 01234"),
                        .mobileMoney = QStringLiteral("0102")});
    const RemunerationLocale avant = remunerations().front();

    // Blanks for the mobile money number clear the stored one, and a bonus of 0 replaces the 1000
    // already there: the call sets these values and does not treat them as left out.
    service.definirRemuneration(QStringLiteral("e-1"), 150000, 0, 20000, QStringLiteral("  "));

    // The existing uuid r-1 is used again, not a new one. The bank and account number are absent
    // from the payload, so the call makes no statement about them, not even a null.
    EXPECT_EQ(seulPayload(),
              R"({"employe_uuid":"e-1","uuid":"r-1","salaire_base":150000.0,"sursalaire":0.0,"prime_transport":20000.0,"mobile_money":null})");
    const OutboxOp op = operations().front();
    EXPECT_EQ(op.type(), QStringLiteral("employe.remuneration"));
    EXPECT_EQ(annulation(op), instantane({{"remunerations_locales", QStringLiteral("r-1"), avant.toJson()}}));
    // The row after the call mixes both sources: new amounts and number from the call, bank and
    // account kept from the pull.
    EXPECT_EQ(remunerations(), std::vector<RemunerationLocale>({RemunerationLocale({.uuid = QStringLiteral("r-1"),
                                                                                    .employeUuid = QStringLiteral("e-1"),
                                                                                    .salaireBaseMineur = 150000,
                                                                                    .sursalaireMineur = 0,
                                                                                    .primeTransportMineur = 20000,
                                                                                    .banque = QStringLiteral("SGBCI"),
                                                                                    .numeroCompte = QStringLiteral("CI008 01234"),
                                                                                    .mobileMoney = std::nullopt})}));

    // Without a row: a new one, and the same values again still queue.
    base.supprimerTout(base.outboxOps());
    uuids = 0;
    // With two decimals, 250000 is sent as 2500.0 and 1050 as 10.5, which shows that the currency
    // is read at the time of the call.
    baseEn(QStringLiteral("EUR"));
    // The first call creates the row under u-1; the second finds it and uses its uuid again. The
    // blanks around the number disappear in the first, so both calls amount to the same values and
    // the same payload. Unlike a modification of the employee, unchanged pay terms are still
    // queued.
    service.definirRemuneration(QStringLiteral("e-2"), 250000, 1050, 0, QStringLiteral(" 0708 "));
    service.definirRemuneration(QStringLiteral("e-2"), 250000, 1050, 0, QStringLiteral("0708"));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    const char *const attendu =
        R"({"employe_uuid":"e-2","uuid":"u-1","salaire_base":2500.0,"sursalaire":10.5,"prime_transport":0.0,"mobile_money":"0708"})";
    EXPECT_EQ(ops[0].payload().toStdString(), attendu);
    EXPECT_EQ(ops[1].payload().toStdString(), attendu);
    // The first operation created the row, so its snapshot holds null; the second replaced it, so
    // its snapshot holds the row.
    EXPECT_EQ(annulation(ops[0]), instantane({{"remunerations_locales", QStringLiteral("u-1"), nullptr}}));
    // Read after both calls, yet it also serves as the row the second call replaced: that call
    // wrote the same values, so the row is the same before and after it.
    const auto apres = service.remuneration(QStringLiteral("e-2"));
    ASSERT_TRUE(apres);
    EXPECT_EQ(*apres, RemunerationLocale({.uuid = QStringLiteral("u-1"),
                                          .employeUuid = QStringLiteral("e-2"),
                                          .salaireBaseMineur = 250000,
                                          .sursalaireMineur = 1050,
                                          .primeTransportMineur = 0,
                                          .mobileMoney = QStringLiteral("0708")}));
    EXPECT_EQ(annulation(ops[1]), instantane({{"remunerations_locales", QStringLiteral("u-1"), apres->toJson()}}));
}

TEST_F(Employes, laSuppressionEstRefuseeTantQueDesLignesNommentLEmploye)
{
    employe(QStringLiteral("e-1"), QStringLiteral("Koné"));
    // Leave and attendance share one code, payslips and pay adjustments share another. The four
    // cases check four tables but two answers.
    const char *const congesOuPresences =
        "employe_avec_conges";
    const char *const paie =
        "employe_avec_paie";
    struct Cas
    {
        const char *nom;
        // Inserts the single row that must hold the employee back.
        std::function<void()> lier;
        const char *code;
    };
    const QString e1 = QStringLiteral("e-1");
    // The link is what counts, not its state: even a cancelled leave blocks the deletion.
    const Cas cas[] = {
        {"un conge annule",
         [&] {
             base.inserer(base.congesLocaux(),
                          CongesLocauxCompanion::insert(QStringLiteral("c-1"), e1, QStringLiteral("2026-01-05"),
                                                        QStringLiteral("2026-01-06"), {.statut = QStringLiteral("annule")}));
         },
         congesOuPresences},
        {"une presence",
         [&] {
             base.inserer(base.presencesLocales(),
                          PresencesLocalesCompanion::insert(QStringLiteral("p-1"), e1, QStringLiteral("2026-01-05")));
         },
         congesOuPresences},
        {"un bulletin",
         [&] {
             base.inserer(base.bulletinsLocaux(),
                          BulletinsLocauxCompanion::insert(QStringLiteral("b-1"), e1, QStringLiteral("2026-01")));
         },
         paie},
        {"un ajustement de paie",
         [&] {
             base.inserer(base.ajustementsPaieLocaux(),
                          AjustementsPaieLocauxCompanion::insert(QStringLiteral("a-1"), e1, QStringLiteral("2026-01"),
                                                                 QStringLiteral("prime"), QStringLiteral("Prime"), 5000));
         },
         paie},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The refusal is checked with this one row present, so the code can be traced to a single
        // table.
        c.lier();
        verifierRefus([&] { service.supprimerEmploye(e1); }, c.code);
        // All four tables are emptied whatever the case inserted. A row left behind could hold the
        // employee back in the next case and hide a table that is not looked at.
        base.supprimerTout(base.congesLocaux());
        base.supprimerTout(base.presencesLocales());
        base.supprimerTout(base.bulletinsLocaux());
        base.supprimerTout(base.ajustementsPaieLocaux());
    }
    // Another employee's rows do not hold this one back.
    base.inserer(base.presencesLocales(), PresencesLocalesCompanion::insert(QStringLiteral("p-2"), QStringLiteral("e-2"),
                                                                            QStringLiteral("2026-01-05")));
    verifierRefus([&] { service.supprimerEmploye(QStringLiteral("absent")); }, "employe_introuvable");
}

TEST_F(Employes, laSuppressionEmporteLaRemunerationAvecLEmploye)
{
    employe(QStringLiteral("e-1"), QStringLiteral("Koné"), complet());
    employe(QStringLiteral("e-2"), QStringLiteral("Traoré"));
    remunerationPullee(QStringLiteral("r-1"), QStringLiteral("e-1"), {.salaireBaseMineur = 100000});
    remunerationPullee(QStringLiteral("r-2"), QStringLiteral("e-2"), {.salaireBaseMineur = 90000});
    // The rows were inserted with e-1 first, so front() gives its employee row here and its pay
    // terms just below. Both must be read before the deletion, which removes them.
    const EmployeLocal avant = employes().front();
    const RemunerationLocale sienne = remunerations().front();

    service.supprimerEmploye(QStringLiteral("e-1"));

    // The payload names the employee alone, with no word of the pay terms that go at the same
    // time.
    EXPECT_EQ(seulPayload(), R"({"uuid":"e-1"})");
    EXPECT_EQ(operations().front().type(), QStringLiteral("employe.supprimer"));
    // A single operation covers both removals, so its snapshot needs both rows, the employee
    // first. Without the second, a refusal by the server would bring back an employee without pay
    // terms.
    EXPECT_EQ(annulation(operations().front()),
              instantane({{"employes_locaux", QStringLiteral("e-1"), avant.toJson()},
                          {"remunerations_locales", QStringLiteral("r-1"), sienne.toJson()}}));
    ASSERT_EQ(employes().size(), 1u);
    EXPECT_EQ(employes().front().uuid(), QStringLiteral("e-2"));
    // The other employee's pay terms remain: the removal goes by employee and does not empty the
    // table.
    ASSERT_EQ(remunerations().size(), 1u);
    EXPECT_EQ(remunerations().front().uuid(), QStringLiteral("r-2"));

    // Without pay terms, the snapshot holds the employee alone.
    base.supprimerTout(base.outboxOps());
    // Leaves e-2 without pay terms, for the case where there is nothing to remove but the
    // employee.
    base.supprimerTout(base.remunerationsLocales());
    const EmployeLocal seul = employes().front();
    service.supprimerEmploye(QStringLiteral("e-2"));
    EXPECT_EQ(annulation(operations().front()),
              instantane({{"employes_locaux", QStringLiteral("e-2"), seul.toJson()}}));
    EXPECT_TRUE(employes().empty());
}

TEST_F(Employes, leNomCompletLaisseDeCoteUnPrenomAbsentOuVide)
{
    // A first name may be absent or present but empty, and both must give the last name alone,
    // without a blank in front of it.
    const std::pair<std::optional<QString>, const char *> cas[] = {
        {QStringLiteral("Awa"), "Awa Koné"},
        {std::nullopt, "Koné"},
        {QString(), "Koné"},
    };
    for (const auto &[prenom, attendu] : cas) {
        // Built in memory and never stored: the full name needs nothing but the row it is given.
        const EmployeLocal ligne({.uuid = QStringLiteral("e"), .nom = QStringLiteral("Koné"), .prenom = prenom,
                                 .statut = QStringLiteral("actif")});
        EXPECT_EQ(RhService::nomComplet(ligne), QString::fromUtf8(attendu));
    }
}

TEST_F(Employes, laListeSuitLaTableParNomPuisPrenom)
{
    // Inserted in the opposite order to the one expected, so a list that merely followed insertion
    // would fail.
    employe(QStringLiteral("e-1"), QStringLiteral("Traoré"), {.prenom = QStringLiteral("Moussa")});
    employe(QStringLiteral("e-2"), QStringLiteral("Koné"), {.prenom = QStringLiteral("Zoé")});
    std::vector<QString> vus;
    // Each delivery replaces the names seen, so vus shows the latest list. It is declared before
    // the subscription because the callback writes into it by reference.
    auto suivi = service.observerEmployes([&](const std::vector<EmployeLocal> &lignes) {
        vus.clear();
        for (const EmployeLocal &ligne : lignes)
            vus.push_back(RhService::nomComplet(ligne));
    });
    // Filled as soon as the subscription is made, without any write after it.
    EXPECT_EQ(vus, std::vector<QString>({QStringLiteral("Zoé Koné"), QStringLiteral("Moussa Traoré")}));

    // The uuid the next creation gets: followed before it exists.
    std::optional<EmployeLocal> lui;
    // Counts the deliveries, which tells a first delivery with no employee apart from no delivery
    // at all: in both cases lui would be empty.
    int lectures = 0;
    auto unSeul = service.observerEmploye(QStringLiteral("u-1"), [&](const std::optional<EmployeLocal> &ligne) {
        lui = ligne;
        ++lectures;
    });
    EXPECT_EQ(lectures, 1);
    EXPECT_FALSE(lui);
    // No uuid has been asked for in this test before, so the new employee receives u-1, the one
    // being followed.
    service.creerEmploye(saisie(QStringLiteral("Koné"), {.prenom = QStringLiteral("Awa")}), std::nullopt, 0, 0, {});
    // Two employees now share the last name, and the first name decides between them: Awa comes
    // before Zoé, and Traoré stays last. The list is up to date as soon as the creation returns.
    EXPECT_EQ(vus, std::vector<QString>({QStringLiteral("Awa Koné"), QStringLiteral("Zoé Koné"),
                                         QStringLiteral("Moussa Traoré")}));
    // Following a uuid before its row exists is enough to be told when it appears; there is no
    // need to subscribe again.
    ASSERT_TRUE(lui);
    EXPECT_EQ(lui->nom(), QStringLiteral("Koné"));
}
