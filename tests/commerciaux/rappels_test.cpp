/*
 * Checks the reminders sent to clients: recording one, reading the history back, and composing the
 * text. A reminder goes through the service, which checks the right and then the channel, trims
 * the message, stamps the time in UTC, and writes both a local row and a queued operation.
 * Observers receive the history at once when they subscribe and again after a write. The text is
 * built by a static function from an unpaid item, a currency and the shop's name, without the
 * database.
 */
#include "gestion/droits.h"
#include "tests/commerciaux/banc_documents.h"
#include "domain/monnaie.h"
#include "data/requete_surveillee.h"

#include <gmock/gmock.h>

namespace {

// The clock is part of the input here: tests move it between reminders to control the time stored.
class Rappels : public BancDocuments
{
protected:
    // Leaves a single right, one of the four that allow a reminder. The clock is given
    // milliseconds so that losing them would show.
    Rappels()
    {
        base.supprimerTout(base.droitsLocaux());
        accorder({droits::devis_view});
        app.maintenant = QDateTime(QDate(2026, 3, 29), QTime(9, 5, 7, 123), Qt::UTC);
    }
    // The client is always c-1. With the default empty message the reminder is stored with a null
    // message.
    QString rappeler(const char *canal, std::optional<QString> document = std::nullopt, const char *message = "")
    {
        return service.enregistrerRappel(QString::fromUtf8(canal), QStringLiteral("c-1"), std::move(document),
                                         QString::fromUtf8(message));
    }
    // Reduces rows to their messages, in the order received; tests give each reminder its own
    // message to recognise it there.
    static QStringList messages(const std::vector<RappelClientLocal> &lignes)
    {
        QStringList textes;
        for (const RappelClientLocal &l : lignes)
            textes << l.message().value_or(QStringLiteral("-"));
        return textes;
    }
};

} // namespace

// The row, the payload and the undo data must agree on one uuid, the first drawn, so it is taken
// before any other identifier the call may need.
TEST_F(Rappels, unRappelSEnregistreAvecSonInstantUtcEtSonOperation)
{
    const QString uuid = service.enregistrerRappel(QStringLiteral("whatsapp"), QStringLiteral("c-1"),
                                                   QStringLiteral("f-1"), QStringLiteral("  Bonjour Awa  "));

    EXPECT_EQ(uuid, uuidNumero(1));
    // Whole rows are compared, which also proves that the table holds just this one. The spaces
    // around the message are gone, here as in the payload.
    EXPECT_EQ(rappels(), std::vector<RappelClientLocal>(
                             {RappelClientLocal({.uuid = uuid,
                                                 .clientUuid = QStringLiteral("c-1"),
                                                 .documentUuid = QStringLiteral("f-1"),
                                                 .canal = QStringLiteral("whatsapp"),
                                                 .message = QStringLiteral("Bonjour Awa"),
                                                 .envoyeLe = QStringLiteral("2026-03-29T09:05:07.123Z")})}));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("rappel.enregistrer"));
    EXPECT_EQ(ops[0].payload().toStdString(),
              R"({"uuid":"01c1e2b7-1111-4222-8333-444455556666","client_uuid":"c-1","document_uuid":"f-1",)"
              R"("canal":"whatsapp","message":"Bonjour Awa","envoye_le":"2026-03-29T09:05:07.123Z"})");
    // The reminder is a new row, so its undo entry holds no earlier state.
    EXPECT_EQ(ops[0].annulation().value_or(QString()).toStdString(), multi({entree("rappels_clients_locaux", uuid)}));
}

// The instant is converted before it is written as text. Writing the local time with a "Z" would
// shift it by the offset.
TEST_F(Rappels, lEnvoiSeDateEnUtcALaMillisecondeQuelQueSoitLeFuseauDeLHorloge)
{
    struct Cas
    {
        const char *nom;
        QDateTime horloge;
        const char *envoyeLe;
    };
    // At two hours ahead, 10:30 becomes 08:30, and 00:30 falls back to 22:30 the day before. At
    // one hour behind, 23:00 on December 31 passes into the next year. Milliseconds are written
    // even when they are zero, which keeps the texts the same length.
    const Cas cas[] = {
        {"utc", QDateTime(QDate(2026, 3, 29), QTime(9, 5, 7, 123), Qt::UTC), "2026-03-29T09:05:07.123Z"},
        {"en avance sur utc", QDateTime(QDate(2026, 3, 29), QTime(10, 30), Qt::OffsetFromUTC, 7200),
         "2026-03-29T08:30:00.000Z"},
        {"apres minuit en avance sur utc", QDateTime(QDate(2026, 3, 29), QTime(0, 30), Qt::OffsetFromUTC, 7200),
         "2026-03-28T22:30:00.000Z"},
        {"en retard sur utc", QDateTime(QDate(2026, 12, 31), QTime(23, 0, 0, 5), Qt::OffsetFromUTC, -3600),
         "2027-01-01T00:00:00.005Z"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        app.maintenant = c.horloge;
        // The case name serves as the message, to identify the reminders in the sorted list at the
        // end.
        const QString uuid = rappeler("sms", std::nullopt, c.nom);
        // Rows from earlier cases stay in the table, because the final check needs them all, so
        // the new one is looked up by uuid.
        const auto lu = base.selectionner(base.rappelsClientsLocaux(),
                                          {.condition = base.rappelsClientsLocaux().uuid().egal(uuid)});
        ASSERT_EQ(lu.size(), 1u);
        EXPECT_EQ(lu[0].envoyeLe(), QString::fromUtf8(c.envoyeLe));
        // The queued operation must carry the same instant as the row, not a second reading of the
        // clock in another form.
        EXPECT_EQ(payload(operations().back())["envoye_le"].get<std::string>(), c.envoyeLe);
    }

    // The texts of several time zones sort as the instants do.
    std::vector<QStringList> lus;
    // The first delivery happens during the subscription itself, which is why the result can be
    // read on the next line.
    const auto suivi = service.observerRappels([&](const auto &l) { lus.push_back(messages(l)); });
    EXPECT_EQ(lus.back(), QStringList({"en retard sur utc", "utc", "en avance sur utc",
                                       "apres minuit en avance sur utc"}));
}

// Once trimmed, a message of spaces, tabs and line breaks is empty and is stored as null, not as
// an empty text.
TEST_F(Rappels, unMessageDeBlancsEtUnRappelSansClientNiDocumentSEnvoientANull)
{
    service.enregistrerRappel(QStringLiteral("appel"), std::nullopt, std::nullopt, QStringLiteral(" \n\t "));
    const auto lus = rappels();
    ASSERT_EQ(lus.size(), 1u);
    EXPECT_EQ(lus[0].message(), std::nullopt);
    EXPECT_EQ(lus[0].clientUuid(), std::nullopt);
    EXPECT_EQ(lus[0].documentUuid(), std::nullopt);
    EXPECT_EQ(lus[0].canal(), QStringLiteral("appel"));
    const Json envoye = payload(operations().front());
    for (const char *cle : {"client_uuid", "document_uuid", "message"}) {
        SCOPED_TRACE(cle);
        // The key must be present with an explicit null. Its presence is asserted first because
        // reading a missing key of a constant Json object is not allowed.
        ASSERT_TRUE(envoye.contains(cle));
        EXPECT_TRUE(envoye[cle].is_null());
    }
}

// Any one of the four rights is enough, so each is tried alone.
TEST_F(Rappels, unSeulDesQuatreDroitsSuffitPuisLeCanalDoitEtreConnu)
{
    const QStringList codes = {droits::devis_view, droits::devis_create,
                               droits::clients_view, droits::ventes_encaisser_credit};
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        // Without this reset the rights would pile up, and a right that doesn't suffice by itself
        // would go unnoticed.
        base.supprimerTout(base.droitsLocaux());
        accorder({code});
        EXPECT_NO_THROW(rappeler("sms"));
    }
    // Runs with the last right of the loop above still granted.
    for (const char *canal : {"whatsapp", "sms", "email", "appel", "autre"}) {
        SCOPED_TRACE(canal);
        EXPECT_NO_THROW(rappeler(canal));
    }
    // Four reminders from the rights and five from the channels.
    EXPECT_EQ(rappels().size(), 9u);

    // Channels are matched exactly: case counts, and unlike the message the channel isn't trimmed,
    // so "sms " is refused.
    for (const char *canal : {"telegramme", "WhatsApp", "", "sms "}) {
        SCOPED_TRACE(canal);
        verifierRefus([&] { rappeler(canal); }, "canal_invalide");
    }
    base.supprimerTout(base.droitsLocaux());
    // Neighbouring rights on the same subjects, which must not be enough to send a reminder.
    accorder({droits::devis_edit, droits::clients_create});
    // The right comes before the channel.
    verifierRefus([&] { rappeler("telegramme"); }, "droit_insuffisant");
}

// Reminders are recorded at 60, 0 and 30 seconds, so neither insertion order nor its reverse gives
// the expected list; only the time sent does.
TEST_F(Rappels, lHistoriqueSuitLaTableDuPlusRecentAuPlusAncienEtFiltreSurLeDocument)
{
    const QDateTime debut = app.maintenant;
    app.maintenant = debut.addSecs(60);
    rappeler("sms", QStringLiteral("f-1"), "deuxieme");
    app.maintenant = debut;
    rappeler("sms", QStringLiteral("f-1"), "premier");
    app.maintenant = debut.addSecs(30);
    // Has no document, so it belongs to the full history but not to the one filtered on f-1.
    rappeler("sms", std::nullopt, "credit");

    std::vector<QStringList> tous, duDocument;
    const auto suiviTous = service.observerRappels([&](const auto &l) { tous.push_back(messages(l)); });
    const auto suiviDocument
        = service.observerRappels([&](const auto &l) { duDocument.push_back(messages(l)); }, QStringLiteral("f-1"));
    // The whole list of deliveries is compared here, which also shows that subscribing delivers
    // exactly once.
    EXPECT_EQ(tous, std::vector<QStringList>({{"deuxieme", "credit", "premier"}}));
    EXPECT_EQ(duDocument, std::vector<QStringList>({{"deuxieme", "premier"}}));

    app.maintenant = debut.addSecs(120);
    rappeler("appel", QStringLiteral("f-2"), "autre facture");
    // Only the latest delivery is read after a write, so the test doesn't depend on how many
    // notifications the write causes. The filtered history must not gain the reminder about f-2.
    EXPECT_EQ(tous.back(), QStringList({"autre facture", "deuxieme", "credit", "premier"}));
    EXPECT_EQ(duDocument.back(), QStringList({"deuxieme", "premier"}));
}

// Needs no fixture, since the function works from its arguments alone.
TEST(TexteRappel, leRetardNApparaitQuApresUnJourEtLeResteSEcritDansLaDevise)
{
    // A currency without decimals: 60000 minor units are written as 60000 whole units, not 600.
    const Monnaie xof(QStringLiteral("F CFA"), 0, QStringLiteral("XOF"));
    struct Cas
    {
        const char *nom;
        qint64 jours;
        const char *retard;
    };
    // Zero and negative lateness add nothing to the sentence, and 1 takes the singular.
    const Cas cas[] = {
        {"a l'heure", 0, ""},
        {"pas encore echu", -4, ""},
        {"un jour", 1, " (en retard de 1 jour)"},
        {"douze jours", 12, " (en retard de 12 jours)"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const Impaye item{.client = QStringLiteral("Awa Kone"),
                          .libelle = QStringLiteral("FAC-9C1E2B"),
                          .resteMineur = 60000,
                          .joursRetard = c.jours};
        // The amount uses narrow no-break spaces, U+202F, between the thousands and before the
        // currency, so that it can't be split across two lines. Ordinary spaces would make the
        // comparison fail.
        EXPECT_EQ(DocumentsService::texteRappel(item, xof, QStringLiteral("Boutique Awa")),
                  QStringLiteral("Bonjour Awa Kone, Boutique Awa vous rappelle que FAC-9C1E2B reste à régler : "
                                 "60\u202F000\u202FF CFA")
                      + QString::fromUtf8(c.retard) + QStringLiteral(". Merci de votre confiance."));
    }
}
