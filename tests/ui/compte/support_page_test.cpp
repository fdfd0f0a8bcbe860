/*
 * Drives the support ticket list and its new-ticket form against a scripted test server. A test
 * sets the reply for a method and path, opens the page or clicks, then waits for a condition,
 * since replies arrive asynchronously. Results are read from widgets found by object name and from
 * the requests the server recorded. PageSupport handles the list; FormulaireTicket builds on it by
 * loading an empty list and opening the form on top, so the list page stays reachable underneath.
 */
#include "socle/base/api_exception.h"
#include "tests/support/attendre_que.h"
#include "socle/widgets/bouton_occupe.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/ligne_compte.h"
#include "ui/compte/ligne_ticket.h"
#include "ui/compte/nouveau_ticket_page.h"
#include "ui/compte/support_page.h"
#include "tests/ui/compte/ecran_compte.h"
#include "tests/support/impression.h"
#include "socle/widgets/icones.h"
#include "socle/base/message_utilisateur.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <gmock/gmock.h>

namespace {

// The list is fetched with GET and a ticket is sent with POST on this same path, so a count of the
// requests sent here mixes both unless the method is checked.
const QString chemin = QStringLiteral("/support/tickets");
// Expected after the failure text whatever the cause: the refused and the unreachable cases both
// end with it.
const QString horsLigne = QStringLiteral("\n\nLes tickets se consultent avec une connexion Internet.");
const QString aucun =
    QStringLiteral("Aucun ticket. Une question, un problème ? Ouvrez un ticket : l'équipe support vous répond ici.");

// The uuid derives from the subject, so "Caisse" gives "t-Caisse" and two tickets with one subject
// would share it. Leaving out reponse sends a JSON null, meaning no answer yet, which differs from
// an empty string.
Json ticket(const char *sujet, const char *categorie, const char *statut, Json reponse = nullptr)
{
    return {{"uuid", std::string("t-") + sujet},
            {"sujet", sujet},
            {"categorie", categorie},
            {"statut", statut},
            {"message", std::string("Message de ") + sujet},
            {"reponse", std::move(reponse)}};
}

ReponseEssai liste(std::vector<Json> tickets)
{
    // An empty vector still sends the tickets key, with an empty array. The case where the key is
    // absent is built by hand in the state table.
    return ReponseEssai::json(200, {{"tickets", tickets}});
}

// Compares pixels with a fresh drawing at 24, so form, colour and size must all agree. QColor
// built from a QRgb ignores the alpha byte and is opaque.
bool memeIcone(const QLabel *label, icones::Forme forme, QRgb couleur)
{
    return label->pixmap().toImage() == icones::dessin(forme, 24, QColor(couleur)).toImage();
}

// The support page above the home page of a ready session.
struct PageSupport
{
    PageSupport() { ecran.demarrer(); }
    // Kept apart from the constructor so that a test can set its reply in between. It returns once
    // the list request has reached the server, which says nothing yet about what the page shows.
    void ouvrir()
    {
        page = ecran.ouvrir(new SupportPage(ecran.banc.controleur()));
        // Loaded after the first frame.
        ASSERT_TRUE(BancSession::attendreQue([this] { return !ecran.banc.requetesVers(chemin).empty(); }));
    }
    // Met by a loaded body or by a failure, so callers must still check which one they got. A
    // reply that the server holds back never meets it; the busy case waits differently.
    void attendreChargement() const
    {
        // A rebuilt body is shown by a queued event: wait for it as well.
        ASSERT_TRUE(BancSession::attendreQue(
            [this] { return (montre("corps") || montre("echec")) && !montre("progression"); }));
    }
    // Visibility is judged relative to the page, so a form lying above it does not matter. A
    // widget that does not exist counts as not shown.
    bool montre(const char *nom) const
    {
        const auto *element = page->findChild<QWidget *>(QLatin1StringView(nom));
        return element && element->isVisibleTo(page);
    }
    // The label must exist, as its pointer is used unchecked; call this after montre() has
    // confirmed the name.
    QString texte(const char *nom) const { return page->findChild<QLabel *>(QLatin1StringView(nom))->text(); }
    // Rows come back in the order of the widget tree, which is what lets a test compare them with
    // the server's order.
    std::vector<LigneTicket *> tickets() const
    {
        std::vector<LigneTicket *> lignes;
        for (auto *ligne : page->findChildren<QWidget *>(QStringLiteral("ticket")))
            lignes.push_back(dynamic_cast<LigneTicket *>(ligne));
        return lignes;
    }
    // Yields null when the screen on top after the click is something other than the form, so
    // callers assert on the result before using it.
    NouveauTicketPage *nouveauTicket()
    {
        EcranCompte::cliquer(page->findChild<QPushButton *>(QStringLiteral("nouveauTicket")));
        return qobject_cast<NouveauTicketPage *>(ecran.sommet());
    }
    // Counts requests of any method, so it equals the number of list loads just as long as the
    // test has sent no ticket.
    std::size_t chargements() const { return ecran.banc.requetesVers(chemin).size(); }

    EcranCompte ecran;
    // Null until ouvrir() has run; the lookups above depend on it.
    SupportPage *page = nullptr;
};

TEST(SupportPage, chaqueEtatDeLaListeMontreSonCorps)
{
    enum class Etat { occupe, erreur, vide, liste };
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        Etat etat;
        QString texte;
        std::vector<QString> sujets;
    };
    // A held reply keeps the page in its loading state for as long as the checks need.
    ReponseEssai retenue = liste({ticket("Caisse", "question", "ouvert")});
    retenue.retenue = true;
    // A failed load shows either the server's own message or the one for an unreachable server. A
    // valid reply without the tickets key counts as an empty list, not as an error.
    const Cas cas[] = {
        {"en cours", retenue, Etat::occupe, {}, {}},
        {"refus du serveur", ReponseEssai::json(500, {{"message", "Erreur interne"}}), Etat::erreur,
         QStringLiteral("Erreur interne") + horsLigne, {}},
        {"serveur injoignable", {.couper = true}, Etat::erreur,
         messageUtilisateur(ApiException::injoignable()) + horsLigne, {}},
        {"liste vide", liste({}), Etat::vide, aucun, {}},
        {"reponse sans tickets", ReponseEssai::json(200, Json::object()), Etat::vide, aucun, {}},
        // In the server's order.
        {"deux tickets", liste({ticket("Zebre", "question", "ouvert"), ticket("Abeille", "autre", "resolu")}),
         Etat::liste, {}, {QStringLiteral("Zebre"), QStringLiteral("Abeille")}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new session per case, so no reply or request carries over from the previous state.
        PageSupport p;
        p.ecran.repondre("GET", chemin, c.reponse);
        p.ouvrir();
        if (c.etat == Etat::occupe) {
            // Once the server holds the reply, the request has certainly arrived and the page
            // cannot have moved on from loading.
            ASSERT_TRUE(BancSession::attendreQue([&] { return p.ecran.banc.serveur.retenues() == 1; }));
        } else {
            p.attendreChargement();
        }
        // These three markers exclude one another. In the list state none of them may show.
        EXPECT_EQ(p.montre("progression"), c.etat == Etat::occupe);
        EXPECT_EQ(p.montre("messageEchec"), c.etat == Etat::erreur);
        EXPECT_EQ(p.montre("ecranVide"), c.etat == Etat::vide);
        if (c.etat == Etat::erreur) {
            EXPECT_EQ(p.texte("messageEchec"), c.texte);
            EXPECT_EQ(p.page->findChild<QLabel *>(QStringLiteral("messageEchec"))->alignment(), Qt::AlignCenter);
        }
        if (c.etat == Etat::vide) {
            EXPECT_EQ(p.texte("ecranVide"), c.texte);
        }
        // Compared in every state, so the busy, failed and empty cases also prove that no row is
        // present.
        std::vector<QString> sujets;
        for (auto *ligne : p.tickets())
            sujets.push_back(ligne->entete()->titre()->text());
        EXPECT_EQ(sujets, c.sujets);
        // Whatever the state, both ways on stay open.
        EXPECT_TRUE(p.page->findChild<QToolButton *>(QStringLiteral("actualiser"))->isEnabled());
        EXPECT_TRUE(p.page->findChild<QPushButton *>(QStringLiteral("nouveauTicket"))->isVisible());
        // Lets the held reply of the busy case go before the session ends with this iteration.
        p.ecran.banc.serveur.relacher();
    }
}

// Each case loads a single ticket, checks the closed row, then opens and closes it by clicking its
// header.
TEST(SupportPage, uneLigneMontreLeSujetLesLibellesEtOuverteLaReponse)
{
    struct Cas
    {
        const char *nom;
        Json ticket;
        QString sousTitre;
        bool resolu;
        // With nullopt the answer's title must not exist at all; with an empty string the title is
        // there above an empty text.
        std::optional<QString> reponse;
    };
    // Known codes turn into labels, so incident and en_cours read "Problème  -  En cours". Unknown
    // codes are shown as received: bug and ferme give "bug  -  ferme".
    const Cas cas[] = {
        {"resolu avec reponse", ticket("Résolu", "question", "resolu", "C'est corrige."),
         QStringLiteral("Question  -  Résolu"), true, QStringLiteral("C'est corrige.")},
        {"en cours sans reponse", ticket("Encours", "incident", "en_cours"), QStringLiteral("Problème  -  En cours"),
         false, std::nullopt},
        // An empty answer is still an answer.
        {"reponse vide", ticket("Vide", "demande", "ouvert", ""), QStringLiteral("Demande  -  Ouvert"), false,
         QString()},
        {"codes inconnus", ticket("Inconnu", "bug", "ferme"), QStringLiteral("bug  -  ferme"), false, std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        PageSupport p;
        p.ecran.repondre("GET", chemin, liste({c.ticket}));
        p.ouvrir();
        p.attendreChargement();
        // Fatal on purpose, because front() on an empty vector is undefined.
        ASSERT_EQ(p.tickets().size(), 1u);
        LigneTicket *ligne = p.tickets().front();
        EXPECT_EQ(ligne->entete()->titre()->text(), QString::fromStdString(c.ticket["sujet"].get<std::string>()));
        EXPECT_EQ(ligne->entete()->sousTitre()->text(), c.sousTitre);
        // The icon depends on whether the ticket is resolved, not on whether it has an answer:
        // every other status, even an unknown one, gets the unread mail icon.
        EXPECT_TRUE(c.resolu ? memeIcone(ligne->entete()->icone(), icones::Forme::succes, couleurs::vert)
                             : memeIcone(ligne->entete()->icone(), icones::Forme::courrierNonLu, 0xFFFD7E14));
        EXPECT_FALSE(ligne->detail()->isVisibleTo(ligne)) << "fermee au depart";

        EcranCompte::cliquer(ligne->entete());
        ASSERT_TRUE(ligne->detail()->isVisibleTo(ligne));
        EXPECT_EQ(ligne->detail()->findChild<QLabel *>(QStringLiteral("message"))->text(),
                  QString::fromStdString(c.ticket["message"].get<std::string>()));
        auto *titreReponse = ligne->detail()->findChild<QLabel *>(QStringLiteral("titreReponse"));
        auto *reponse = ligne->detail()->findChild<QLabel *>(QStringLiteral("reponse"));
        // The title's presence stands for the whole answer block, and its text is read just when
        // the case expects one.
        EXPECT_EQ(titreReponse != nullptr, c.reponse.has_value());
        if (c.reponse) {
            EXPECT_EQ(titreReponse->text(), QStringLiteral("Réponse du support"));
            EXPECT_EQ(reponse->text(), *c.reponse);
        }
        EcranCompte::cliquer(ligne->entete());
        EXPECT_FALSE(ligne->detail()->isVisibleTo(ligne));
    }
}

TEST(SupportPage, actualiserRechargeLaListe)
{
    PageSupport p;
    p.ecran.repondre("GET", chemin, liste({}));
    p.ouvrir();
    p.attendreChargement();
    EXPECT_TRUE(p.montre("ecranVide"));
    // Replaces the reply for later loads; the first load has already been served with the empty
    // list.
    p.ecran.repondre("GET", chemin, liste({ticket("Nouveau", "question", "ouvert")}));
    auto *actualiser = p.page->findChild<QToolButton *>(QStringLiteral("actualiser"));
    EXPECT_EQ(actualiser->toolTip(), QStringLiteral("Actualiser"));
    EcranCompte::cliquer(actualiser);
    // The body of the first load is already on show, so the wait is for the new row itself rather
    // than for a loaded page.
    ASSERT_TRUE(BancSession::attendreQue([&] { return p.tickets().size() == 1u; }));
    EXPECT_EQ(p.chargements(), 2u);
    EXPECT_FALSE(p.montre("ecranVide"));
}

// The new-ticket form opened from the list.
struct FormulaireTicket : PageSupport
{
    // Fatal assertions cannot be used in a constructor, so a form that failed to open is left as
    // null and each test checks formulaire first.
    FormulaireTicket()
    {
        ecran.repondre("GET", chemin, liste({}));
        ouvrir();
        attendreChargement();
        formulaire = nouveauTicket();
    }
    QLineEdit *sujet() const { return formulaire->findChild<ChampTexte *>(QStringLiteral("sujet"))->champ(); }
    QPlainTextEdit *message() const { return formulaire->findChild<QPlainTextEdit *>(QStringLiteral("message")); }
    BoutonOccupe *envoyer() const { return formulaire->findChild<BoutonOccupe *>(QStringLiteral("envoyer")); }
    // Finds the category by its visible label, since the buttons share one object name; an unknown
    // label gives null.
    QPushButton *categorie(const QString &libelle) const
    {
        for (auto *segment : formulaire->findChildren<QPushButton *>(QStringLiteral("categorie"))) {
            if (segment->text() == libelle)
                return segment;
        }
        return nullptr;
    }
    // Both fields must end up holding just the new text: the validation test calls this repeatedly
    // on one form and compares the contents exactly.
    void saisir(const QString &texteSujet, const QString &texteMessage) const
    {
        EcranCompte::taper(sujet(), texteSujet);
        message()->setPlainText(texteMessage);
    }
    QString erreur() const { return ecran.refus(); }

    NouveauTicketPage *formulaire = nullptr;
};

TEST(NouveauTicketPage, unSujetOuUnMessageTropCourtNEnvoieRien)
{
    const QString sujetCourt = QStringLiteral("Indiquez un sujet (3 caractères minimum).");
    const QString messageCourt = QStringLiteral("Décrivez votre demande (5 caractères minimum).");
    struct Cas
    {
        const char *nom;
        QString sujet;
        QString message;
        QString erreur;
    };
    // Lengths count after trimming. "  ab  " is six characters typed but two that count, below the
    // minimum of three; "  abcd \n" is eight typed but four that count, below five.
    const Cas cas[] = {
        {"deux lettres entourees d'espaces", QStringLiteral("  ab  "), QStringLiteral("Un message assez long"),
         sujetCourt},
        // The message is looked at only once the subject passes.
        {"sujet et message trop courts", QStringLiteral("ab"), QStringLiteral("abc"), sujetCourt},
        {"message de quatre lettres entourees d'espaces", QStringLiteral("Caisse"), QStringLiteral("  abcd \n"),
         messageCourt},
    };
    // One form serves all the cases, which works because a refusal leaves it open.
    FormulaireTicket f;
    ASSERT_NE(f.formulaire, nullptr);
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        f.saisir(c.sujet, c.message);
        EcranCompte::cliquer(f.envoyer());
        EXPECT_EQ(f.erreur(), c.erreur);
        // Trimming is for the check alone: the fields keep the spaces exactly as typed.
        EXPECT_EQ(f.sujet()->text(), c.sujet);
        EXPECT_EQ(f.message()->toPlainText(), c.message);
    }
    ASSERT_TRUE(attendreQue([&] { return !f.ecran.banc.requetesVers(chemin).empty(); }, "le chargement de la liste"));
    // The count covers POST as well, so a ticket sent by mistake would make it two.
    EXPECT_TRUE(f.ecran.banc.requetesVers(chemin).size() == 1u) << "le seul chargement de la liste";
}

TEST(NouveauTicketPage, unTicketEnvoyeFermeLaPageEtRechargeLaListe)
{
    FormulaireTicket f;
    ASSERT_NE(f.formulaire, nullptr);
    EXPECT_TRUE(f.categorie(QStringLiteral("Question"))->isChecked()) << "question au depart";
    // The pattern is a version 4 UUID in lower case without braces: the third group starts with 4
    // and the fourth with 8, 9, a or b.
    EXPECT_THAT(f.formulaire->ticketUuid().toStdString(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    f.ecran.repondre("POST", chemin, ReponseEssai::json(201, {{"ok", true}}));
    // Set before sending, because closing the form after a success triggers the reload that must
    // receive this list.
    f.ecran.repondre("GET", chemin, liste({ticket("Caisse", "incident", "ouvert")}));
    EcranCompte::cliquer(f.categorie(QStringLiteral("Problème")));
    EXPECT_FALSE(f.categorie(QStringLiteral("Question"))->isChecked());
    f.saisir(QStringLiteral(" Caisse bloquee "), QStringLiteral("  La caisse ne s'ouvre plus.\n"));
    // Copied while the form is still there; after a successful send, nothing below goes through
    // formulaire.
    const QString uuid = f.formulaire->ticketUuid();
    EcranCompte::cliquer(f.envoyer());
    EXPECT_TRUE(f.envoyer()->occupe());
    ASSERT_TRUE(BancSession::attendreQue([&] { return f.ecran.sommet() == f.page; }));

    std::vector<Json> envois;
    // The list loads are recorded on the same path and have to be filtered out.
    for (const auto &requete : f.ecran.banc.requetesVers(chemin)) {
        if (requete.methode == "POST")
            envois.push_back(requete.json());
    }
    ASSERT_EQ(envois.size(), 1u);
    // The whole body is compared, so an extra field would fail too. Subject and message arrive
    // trimmed, and the label "Problème" travels as its code, incident.
    EXPECT_EQ(envois[0], Json({{"uuid", uuid.toStdString()},
                               {"categorie", "incident"},
                               {"sujet", "Caisse bloquee"},
                               {"message", "La caisse ne s'ouvre plus."},
                               {"version_app", "2.4.1"}}));
    ASSERT_NE(f.ecran.snack(), nullptr);
    EXPECT_EQ(f.ecran.snack()->text(), QStringLiteral("Ticket envoyé au support."));
    ASSERT_TRUE(BancSession::attendreQue([&] { return f.tickets().size() == 1u; }));
    EXPECT_EQ(f.tickets().front()->entete()->titre()->text(), QStringLiteral("Caisse"));
}

// A resend must be recognisable as the same ticket, so the uuid belongs to the form and not to the
// attempt.
TEST(NouveauTicketPage, unEnvoiEchoueGardeLaPageEtRenvoieLeMemeUuid)
{
    FormulaireTicket f;
    ASSERT_NE(f.formulaire, nullptr);
    f.ecran.repondre("POST", chemin, ReponseEssai::json(503, {{"message", "Service indisponible"}}));
    const std::string uuid = f.formulaire->ticketUuid().toStdString();
    EcranCompte::cliquer(f.categorie(QStringLiteral("Autre")));
    f.saisir(QStringLiteral("Facture"), QStringLiteral("Le total est faux."));
    EcranCompte::cliquer(f.envoyer());
    // The button stops being busy on failure while the form stays open, so here it can be watched
    // directly.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !f.envoyer()->occupe(); }));
    EXPECT_EQ(f.erreur(), QStringLiteral("Service indisponible"));
    EXPECT_EQ(f.ecran.sommet(), f.formulaire);
    EXPECT_EQ(f.sujet()->text(), QStringLiteral("Facture"));
    EXPECT_EQ(f.message()->toPlainText(), QStringLiteral("Le total est faux."));
    EXPECT_TRUE(f.categorie(QStringLiteral("Autre"))->isChecked());

    f.ecran.repondre("POST", chemin, ReponseEssai::json(200, {{"ok", true}}));
    EcranCompte::cliquer(f.envoyer());
    ASSERT_TRUE(BancSession::attendreQue([&] { return f.ecran.sommet() == f.page; }));
    std::vector<std::string> uuids;
    for (const auto &requete : f.ecran.banc.requetesVers(chemin)) {
        if (requete.methode == "POST")
            uuids.push_back(requete.json()["uuid"].get<std::string>());
    }
    // Exactly two sends, both with the uuid read before the first one.
    EXPECT_THAT(uuids, testing::ElementsAre(uuid, uuid));
}

TEST(NouveauTicketPage, chaquePageASonUuidEtLaFermerSansEnvoyerNeRechargeRien)
{
    FormulaireTicket f;
    ASSERT_NE(f.formulaire, nullptr);
    const QString premier = f.formulaire->ticketUuid();
    f.ecran.navigateur->retour();
    ASSERT_EQ(f.ecran.sommet(), f.page);
    // Watches for 300 ms for a second load, since a reload would come later than the return itself
    // and an immediate count could miss it.
    EXPECT_TRUE(nArrivePas([&] { return f.chargements() > 1u; }, "une relecture", std::chrono::milliseconds(300)));
    EXPECT_EQ(f.chargements(), 1u);
    NouveauTicketPage *second = f.nouveauTicket();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->ticketUuid(), premier);
}

} // namespace
