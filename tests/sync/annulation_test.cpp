/*
 * Checks what happens on the device when the server refuses queued operations: local changes are
 * undone from the snapshots stored with them, and the user may then resend or abandon them. The
 * tests queue operations through the bench, choose the server's answer by setting decision or
 * requete, run the service, then read back the family row, the outbox, the journal and the cursor.
 * A refused operation that still holds a snapshot is an undo left to finish; the run that finishes
 * it clears the snapshot and puts the cursor at 0.
 */
#include "tests/support/attendre.h"
#include "tests/sync/banc_envoi.h"
#include "data/instantane_annulation.h"
#include "data/ouverture_base.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

const QString rangee = QString::fromUtf8(BancEnvoi::famille);

class AnnulationEssai : public testing::Test, public BancEnvoi
{
public:
    AnnulationEssai()
    {
        // Both values are witnesses: a family back at A shows that an undo ran, and a cursor still
        // at 812 rather than 0 shows that none was completed.
        base.inserer(base.famillesLocales(), FamillesLocalesCompanion::insert(rangee, QStringLiteral("A")));
        base.ecrireEtat(QStringLiteral("curseur"), QStringLiteral("812"));
    }

    // Sets the answer given for one operation at a time: those that match refusee are rejected,
    // the others accepted. The predicate is captured by value, so it outlives this call.
    void refuser(std::function<bool(const Json &)> refusee)
    {
        decision = [refusee](const Json &op) -> Json {
            if (refusee(op))
                return {{"statut", "rejetee"}, {"code", "introuvable"}, {"message", "Introuvable"}};
            return {{"statut", "ok"}};
        };
    }

    // Keeps the journal's own order, so a test can compare the lines with the order in which the
    // undos were made.
    std::vector<QString> annulations()
    {
        std::vector<QString> lignes;
        for (const auto &ligne : journal(QStringLiteral("erreur")))
            if (ligne.startsWith(QStringLiteral("Modification annulée")))
                lignes.push_back(ligne);
        return lignes;
    }

    // A refused operation whose undo never ran (the process stopped first).
    qint64 refuseeNonAnnulee(const Json &annulation)
    {
        // The state rejete together with a snapshot still in place is what marks an undo as
        // pending.
        return ajouter(QStringLiteral("famille.modifier"), {{"uuid", rangee.toStdString()}}, annulation,
                       {.etat = QStringLiteral("rejete"), .codeErreur = QStringLiteral("introuvable"),
                        .message = QStringLiteral("Introuvable")});
    }
};

// Three renames of one row, to B, C then D, must be undone as D to C, C to B and B to A. Taken
// oldest first, the last snapshot applied would be that of the third rename and the name would end
// at C.
TEST_F(AnnulationEssai, lesRefusDUnLotSontAnnulesDuPlusRecentAuPlusAncien)
{
    std::vector<qint64> refusees;
    for (const char *nom : {"B", "C", "D"}) {
        refusees.push_back(renommerFamille(rangee, QString::fromUtf8(nom)));
        // These operations on another row keep the refusals from being adjacent in the queue. They
        // are accepted, so the run has a success to report.
        ajouter(QStringLiteral("autre.modifier"), {{"uuid", "autre"}});
    }
    // The journal line quotes the type and not the id, so the id is appended: rename 3 becomes
    // famille.modifier.3, and the three undo lines can be told apart.
    base.executerSql(QStringLiteral("UPDATE outbox_ops SET type = 'famille.modifier.' || id WHERE type = 'famille.modifier'"),
                     {}, {QStringLiteral("outbox_ops")});
    // The types have just been changed, so the renames are recognised by the champs entry of their
    // payload, which the other operations lack.
    refuser([](const Json &op) { return op["payload"].contains("champs"); });
    EXPECT_TRUE(synchroniser());

    // Undone in the reverse order of the changes, the first name comes back.
    EXPECT_EQ(familleLocale(rangee)->nom(), QStringLiteral("A"));
    const std::vector<QString> attendues = {
        QStringLiteral("Modification annulée sur cet appareil (famille.modifier.%1 refusée par le serveur).").arg(refusees[2]),
        QStringLiteral("Modification annulée sur cet appareil (famille.modifier.%1 refusée par le serveur).").arg(refusees[1]),
        QStringLiteral("Modification annulée sur cet appareil (famille.modifier.%1 refusée par le serveur).").arg(refusees[0]),
    };
    EXPECT_EQ(annulations(), attendues);
    // A refusal stays on record, but without its snapshot a later run cannot undo it again over
    // newer data.
    for (const qint64 id : refusees) {
        EXPECT_EQ(operation(id).etat(), QStringLiteral("rejete"));
        EXPECT_FALSE(operation(id).annulation().has_value());
    }
    EXPECT_EQ(base.lireEtat(QStringLiteral("curseur")), QStringLiteral("0"));
}

// With no snapshot there is nothing to put back: the refusal is recorded, the cursor stays at 812
// and no undo is journalled.
TEST_F(AnnulationEssai, unRefusSansInstantaneNeTouchePasAuCurseur)
{
    const qint64 id = ajouter(QStringLiteral("famille.modifier"), {{"uuid", rangee.toStdString()}});
    refuser([](const Json &) { return true; });
    // The server took nothing: no success.
    EXPECT_FALSE(synchroniser());
    EXPECT_EQ(operation(id).etat(), QStringLiteral("rejete"));
    EXPECT_EQ(base.lireEtat(QStringLiteral("curseur")), QStringLiteral("812"));
    EXPECT_TRUE(annulations().empty());
}

TEST_F(AnnulationEssai, uneAnnulationInacheveeEstTermineeAuDebutDeLEnvoiSuivant)
{
    // Read before the row is changed: the snapshot has to hold A while the table holds Change, as
    // if the undo had never run.
    const auto avant = familleLocale(rangee);
    base.mettreAJour(base.famillesLocales(), FamillesLocalesCompanion{.nom = QStringLiteral("Change")},
                     base.famillesLocales().uuid().egal(rangee));
    const qint64 id = refuseeNonAnnulee(InstantaneAnnulation::entree(base.famillesLocales(), rangee, avant));
    // The only operation is already refused, so no batch goes out. The run still counts as a
    // success, and its effect is the undo, which moves the cursor from 812 to 0.
    EXPECT_TRUE(synchroniser());
    EXPECT_TRUE(lotsEnvoyes().empty());
    EXPECT_EQ(familleLocale(rangee)->nom(), QStringLiteral("A"));
    EXPECT_FALSE(operation(id).annulation().has_value());
    EXPECT_EQ(annulations().size(), 1u);
    EXPECT_EQ(base.lireEtat(QStringLiteral("curseur")), QStringLiteral("0"));
}

TEST_F(AnnulationEssai, unInstantaneIllisibleArreteLaSynchronisationPuisNeBloquePlusLaFile)
{
    const qint64 casse = ajouter(QStringLiteral("famille.modifier"), {{"uuid", rangee.toStdString()}});
    // The text is valid JSON, but its list holds a number, from which no undo can be made.
    base.executerSql(QStringLiteral("UPDATE outbox_ops SET annulation = '{\"multi\": [1]}' WHERE id = ?"), {casse},
                     {QStringLiteral("outbox_ops")});
    refuser([](const Json &) { return true; });
    EXPECT_FALSE(synchroniser());
    // The refusal is kept though its undo failed: the snapshot is still there and the cursor has
    // not moved, so the next run meets the same undo again.
    EXPECT_EQ(operation(casse).etat(), QStringLiteral("rejete"));
    EXPECT_TRUE(operation(casse).annulation().has_value());
    EXPECT_EQ(base.lireEtat(QStringLiteral("curseur")), QStringLiteral("812"));
    EXPECT_TRUE(journal(QStringLiteral("erreur")).back().startsWith(QStringLiteral("Synchronisation interrompue : ")));

    // The next run journals the undo it cannot make and sends the rest.
    const qint64 suivante = ajouter(QStringLiteral("autre.modifier"), {{"uuid", "autre"}});
    // The server now accepts, so only the leftover snapshot could hold the queue up; suivante
    // being confirmed shows that it does not.
    decision = [](const Json &) -> Json { return {{"statut", "ok"}}; };
    EXPECT_TRUE(synchroniser());
    EXPECT_EQ(operation(suivante).etat(), QStringLiteral("confirme"));
    const auto lignes = journal(QStringLiteral("erreur"));
    EXPECT_NE(std::find_if(lignes.begin(), lignes.end(),
                           [](const QString &l) { return l.startsWith(QStringLiteral("Annulation impossible (famille.modifier) : ")); }),
              lignes.end());
}

// The queue holds the creation, an operation on another row, a rename and a deletion. Refusing the
// creation takes with it the two later operations on the same uuid and leaves the one on the other
// row waiting.
TEST_F(AnnulationEssai, uneCreationRefuseeEmporteLesModificationsSuivantesDeSaLigne)
{
    const QString nouvelle = QStringLiteral("f0000000-0000-4000-8000-0000000000ff");
    const qint64 creation = creerFamille(nouvelle, QStringLiteral("Neuve"));
    const qint64 autre = ajouter(QStringLiteral("autre.modifier"), {{"uuid", "autre"}});
    const qint64 renommage = renommerFamille(nouvelle, QStringLiteral("Neuve 2"));
    // The uuid is in capitals here, so the match with the created row must ignore case. No
    // snapshot is given, hence two undo lines below for three refused operations.
    const qint64 suppression = ajouter(QStringLiteral("famille.supprimer"), {{"uuid", nouvelle.toUpper().toStdString()}});
    // The server refuses the creation and would refuse nothing else.
    refuser([](const Json &op) { return op["type"] == "famille.creer"; });
    // The capture copies the decision set just above before this assignment replaces it.
    // Operations other than the creation get a null result, so the refusals they end up with come
    // from the service, not from the server.
    decision = [inner = decision](const Json &op) -> Json {
        return op["type"] == "famille.creer" ? inner(op) : Json();
    };
    EXPECT_FALSE(synchroniser());

    EXPECT_FALSE(familleLocale(nouvelle).has_value());
    EXPECT_EQ(operation(creation).etat(), QStringLiteral("rejete"));
    for (const qint64 id : {renommage, suppression}) {
        EXPECT_EQ(operation(id).etat(), QStringLiteral("rejete"));
        EXPECT_EQ(operation(id).codeErreur(), QStringLiteral("creation_refusee"));
        EXPECT_EQ(operation(id).message(), QStringLiteral("La création de cet enregistrement a été refusée par le serveur."));
        EXPECT_FALSE(operation(id).annulation().has_value());
    }
    EXPECT_EQ(operation(autre).etat(), QStringLiteral("en_attente"));
    // Newest first: the rename's undo does not bring the row back.
    const std::vector<QString> attendues = {
        QStringLiteral("Modification annulée sur cet appareil (famille.modifier refusée par le serveur)."),
        QStringLiteral("Modification annulée sur cet appareil (famille.creer refusée par le serveur)."),
    };
    EXPECT_EQ(annulations(), attendues);
    EXPECT_EQ(service->statut().rejetees, 3);
}

TEST_F(AnnulationEssai, leRenvoiRemetLOperationEnFileSousUnNouvelIdentifiant)
{
    const qint64 id = renommerFamille(rangee, QStringLiteral("B"));
    const QString ancien = operation(id).opUuid();
    // A stock movement that names the operation by its identifier: it must take the new one on a
    // resend, or it would point to an operation no longer in the outbox.
    base.inserer(base.mouvementsStockLocaux(),
                 MouvementsStockLocauxCompanion::insert(QStringLiteral("mvt"), QStringLiteral("p"), -1000,
                                                        QStringLiteral("v"), ancien));
    // A count other than 0, so that the reset checked below can be seen.
    base.executerSql(QStringLiteral("UPDATE outbox_ops SET tentatives = 3 WHERE id = ?"), {id},
                     {QStringLiteral("outbox_ops")});
    refuser([](const Json &) { return true; });
    synchroniser();
    ASSERT_EQ(operation(id).etat(), QStringLiteral("rejete"));
    EXPECT_EQ(familleLocale(rangee)->nom(), QStringLiteral("A"));

    // The user fixed what the server refused; this time it accepts.
    decision = [](const Json &) -> Json { return {{"statut", "ok"}}; };
    // The checks that follow, down to enAttente, come before the test waits on the run this call
    // starts, so they see the operation still queued.
    service->reessayerOperation(id);
    const auto remise = operation(id);
    EXPECT_EQ(remise.etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(remise.tentatives(), 0);
    EXPECT_FALSE(remise.codeErreur().has_value());
    EXPECT_FALSE(remise.message().has_value());
    EXPECT_FALSE(remise.termineLe().has_value());
    EXPECT_FALSE(remise.prochainEssaiLe().has_value());
    EXPECT_EQ(remise.opUuid(), QStringLiteral("renvoi-1"));
    EXPECT_EQ(remise.type(), QStringLiteral("famille.modifier"));
    EXPECT_EQ(journal().back(), QStringLiteral("famille.modifier remise dans la file d'envoi."));
    EXPECT_EQ(base.selectionner(base.mouvementsStockLocaux(), {}).at(0).opUuid(), QStringLiteral("renvoi-1"));
    EXPECT_TRUE(service->enExecution());
    EXPECT_EQ(service->statut().enAttente, 1);

    // The run it started sends it: under the old identifier the server
    // would have answered "deja_recue" and applied nothing.
    attendre(service->synchroniser());
    EXPECT_EQ(operation(id).etat(), QStringLiteral("confirme"));
    EXPECT_EQ(appliquees(QStringLiteral("renvoi-1")), 1);
    EXPECT_EQ(appliquees(ancien), 0);
    EXPECT_EQ(lotsEnvoyes().back()[0]["op_uuid"], "renvoi-1");
}

// Both calls act on the state rejete alone. In three other states the row and the journal must
// stay as they were, and an id with no row, 999, must not start a run.
TEST_F(AnnulationEssai, leRenvoiEtLAbandonNeTouchentQuAuxOperationsRefusees)
{
    struct Cas
    {
        const char *nom;
        const char *etat;
    };
    const Cas cas[] = {{"confirmée", "confirme"}, {"en attente", "en_attente"}, {"à réessayer", "a_reessayer"}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const qint64 id = ajouter(QStringLiteral("famille.modifier"), {{"uuid", "x"}}, std::nullopt,
                                  {.etat = QString::fromUtf8(c.etat)});
        // The whole row is kept for the comparison, so a new identifier or attempt count would
        // show as well as a new state.
        const auto avant = operation(id);
        const auto lignes = journal().size();
        service->reessayerOperation(id);
        service->abandonnerOperation(id);
        EXPECT_EQ(operation(id), avant);
        EXPECT_EQ(journal().size(), lignes);
        EXPECT_FALSE(service->enExecution());
    }
    service->reessayerOperation(999);
    service->abandonnerOperation(999);
    EXPECT_FALSE(service->enExecution());
}

TEST_F(AnnulationEssai, lAbandonSupprimeLOperationEtTermineSonAnnulation)
{
    // This refusal has nothing to undo, so abandoning it just deletes it. The other one has an
    // undo pending, which must be finished on abandon because its snapshot goes with the row.
    const qint64 annulee = ajouter(QStringLiteral("famille.modifier"), {{"uuid", "x"}}, std::nullopt,
                                   {.etat = QStringLiteral("rejete")});
    base.mettreAJour(base.famillesLocales(), FamillesLocalesCompanion{.nom = QStringLiteral("Change")},
                     base.famillesLocales().uuid().egal(rangee));
    // The table already holds Change, so the earlier row is written out by hand instead of being
    // read back.
    const qint64 inachevee = refuseeNonAnnulee(InstantaneAnnulation::entree(
        base.famillesLocales(), rangee, std::optional(FamilleLocale({.uuid = rangee, .nom = QStringLiteral("A"), .statut = QStringLiteral("ac")}))));
    // The test placed these operations itself, so the service recounts before its status is read.
    service->rafraichirStatut();
    EXPECT_EQ(service->statut().rejetees, 2);

    service->abandonnerOperation(annulee);
    EXPECT_EQ(service->statut().rejetees, 1);
    EXPECT_EQ(journal().back(), QStringLiteral("famille.modifier refusée : abandonnée par l'utilisateur."));
    EXPECT_EQ(base.selectionner(base.outboxOps(), {.condition = base.outboxOps().id().egal(annulee)}).size(), 0u);

    service->abandonnerOperation(inachevee);
    EXPECT_EQ(service->statut().rejetees, 0);
    EXPECT_EQ(familleLocale(rangee)->nom(), QStringLiteral("A"));
    EXPECT_TRUE(operations().empty());
    EXPECT_FALSE(service->enExecution());
}

// Once refused, the operation keeps *** in place of its password, so sending it again would send
// the mask as the password.
TEST_F(AnnulationEssai, uneOperationAuMotDePasseMasqueNeRepartPasTelleQuelle)
{
    const qint64 id = ajouter(QStringLiteral("utilisateur.creer"), {{"uuid", "u"}, {"password", "secret"}});
    refuser([](const Json &) { return true; });
    synchroniser();
    const auto refusee = operation(id);
    ASSERT_EQ(refusee.payload(), QStringLiteral(R"({"uuid":"u","password":"***"})"));
    EXPECT_EQ(SyncService::motifNonRenvoyable(refusee),
              QStringLiteral("La modification doit être refaite : le mot de passe n'a pas été conservé."));

    // The resend is turned down: the row is unchanged, no run starts, and the reason is journalled
    // after the type. Abandoning stays possible, so the operation can still leave the outbox.
    service->reessayerOperation(id);
    EXPECT_EQ(operation(id), refusee);
    EXPECT_FALSE(service->enExecution());
    EXPECT_EQ(journal().back(),
              QStringLiteral("utilisateur.creer : La modification doit être refaite : le mot de passe n'a pas été conservé."));

    service->abandonnerOperation(id);
    EXPECT_TRUE(operations().empty());
}

TEST_F(AnnulationEssai, motifNonRenvoyableSelonLeContenu)
{
    struct Cas
    {
        const char *nom;
        const char *payload;
        bool renvoyable;
    };
    // A masked password counts only at the top level, while a masked API key counts when nested
    // too: the mask under compte may be resent, the one under acces may not. A payload that cannot
    // be parsed shows no mask and may be resent.
    const Cas cas[] = {
        {"mot de passe masqué", R"({"password":"***"})", false},
        {"mot de passe gardé", R"({"password":"secret"})", true},
        {"masque imbriqué", R"({"compte":{"password":"***"}})", true},
        {"illisible", R"({pas du json)", true},
        {"clé API masquée", R"({"environnement":"test","cle_test":"***"})", false},
        {"clé API imbriquée masquée", R"({"acces":{"cle_production":"***"}})", false},
        {"clé API gardée", R"({"cle_test":"k-1"})", true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Built in memory and never inserted, since the check needs only the operation it is
        // given.
        const OutboxOp operation({.id = 1, .opUuid = QStringLiteral("o"), .type = QStringLiteral("utilisateur.creer"),
                                  .payload = QString::fromUtf8(c.payload), .etat = QStringLiteral("rejete"),
                                  .tentatives = 0, .creeLe = app.maintenant});
        EXPECT_EQ(!SyncService::motifNonRenvoyable(operation).has_value(), c.renvoyable);
    }
    // The reason names what was lost, so a masked key gives another text than a masked password.
    const OutboxOp cle({.id = 1, .opUuid = QStringLiteral("o"), .type = QStringLiteral("fne.configurer"),
                        .payload = QStringLiteral(R"({"cle_test":"***"})"), .etat = QStringLiteral("rejete"),
                        .tentatives = 0, .creeLe = app.maintenant});
    EXPECT_EQ(SyncService::motifNonRenvoyable(cle),
              QStringLiteral("La modification doit être refaite : la clé API n'a pas été conservée."));
}

TEST_F(AnnulationEssai, deuxConnexionsSurLeMemeFichierNAnnulentQuUneFois)
{
    const qint64 id = renommerFamille(rangee, QStringLiteral("B"));
    // A second connection to the same file, with the same key and clock, so that two services
    // share one outbox.
    auto autreBase = ouvrirBaseChiffree(app.chemin(), AppTemporaire::cle(), [this] { return app.maintenant; });
    auto autreService = creerService(*autreBase);
    // The server refuses the operation both times it arrives.
    requete = [](const Json &operations) -> std::optional<ReponseEssai> {
        return ReponseEssai::json(200, {{"resultats",
                                         {{{"op_uuid", operations[0]["op_uuid"]}, {"statut", "rejetee"},
                                           {"code", "introuvable"}}}}});
    };
    // Replies are held until both services have sent the operation, so neither can learn of the
    // refusal before sending. Once released, both receive it, but one alone may record it: one
    // undo and one REFUSÉE line.
    retenir = true;
    auto premier = service->synchroniser();
    auto second = autreService->synchroniser();
    attendreRetenues(2);
    ASSERT_EQ(serveur.retenues(), 2);
    serveur.relacher();
    attendre(std::move(premier));
    attendre(std::move(second));

    EXPECT_EQ(operation(id).etat(), QStringLiteral("rejete"));
    EXPECT_FALSE(operation(id).annulation().has_value());
    EXPECT_EQ(familleLocale(rangee)->nom(), QStringLiteral("A"));
    EXPECT_EQ(annulations().size(), 1u);
    const auto lignes = journal(QStringLiteral("erreur"));
    EXPECT_EQ(std::count_if(lignes.begin(), lignes.end(),
                            [](const QString &l) { return l.contains(QStringLiteral(" REFUSÉE : ")); }),
              1);

    // An undo left unfinished is taken up by one connection only.
    base.mettreAJour(base.famillesLocales(), FamillesLocalesCompanion{.nom = QStringLiteral("C")},
                     base.famillesLocales().uuid().egal(rangee));
    // The snapshot takes C, then the row moves to D, so the undo must bring back C. The count of
    // undo lines goes from 1 to 2; a second undo by the other connection would make it 3.
    refuseeNonAnnulee(InstantaneAnnulation::entree(base.famillesLocales(), rangee, familleLocale(rangee)));
    base.mettreAJour(base.famillesLocales(), FamillesLocalesCompanion{.nom = QStringLiteral("D")},
                     base.famillesLocales().uuid().egal(rangee));
    retenir = false;
    // Both runs are started before either is awaited, so they can meet on the same pending undo.
    auto troisieme = service->synchroniser();
    auto quatrieme = autreService->synchroniser();
    attendre(std::move(troisieme));
    attendre(std::move(quatrieme));
    EXPECT_EQ(familleLocale(rangee)->nom(), QStringLiteral("C"));
    EXPECT_EQ(annulations().size(), 2u);
}

} // namespace
