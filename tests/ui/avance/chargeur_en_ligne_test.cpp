/*
 * Exercises ChargeurEnLigne, a frame that runs an asynchronous read and passes the JSON to a
 * function that builds its content. Cadre supplies both functions: each read takes the next queued
 * answer, and a held one stays suspended until declencheur is clicked, so a test can look at the
 * frame in mid-read. Answers must be queued before the read that takes them, and the counters tell
 * when a read has begun or content was built. The last test replaces the queue with a real client
 * over a scripted server, to cover the dated offline copy.
 */
#include "ui/commun/chargeur_en_ligne.h"

#include "data/app_database.h"
#include "session/client_avance_session.h"
#include "socle/base/api_exception.h"
#include "tests/support/attendre_que.h"
#include "tests/support/banc_session.h"

#include <QCoroSignal>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// A frame whose reads answer, in turn, what the test queues: a reply, or a
// failure. Its content is a label with the reply's "texte" and a button
// that reloads.
struct Cadre
{
    // Both lambdas keep this, so a Cadre has to stay where it was built.
    Cadre()
    {
        chargeur = std::make_unique<ChargeurEnLigne>(
            [this]() -> QCoro::Task<Json> {
                // Counted before any suspension, so a test that sees the number rise knows the
                // read has started and taken its answer.
                ++lectures;
                // Moved into the coroutine before the pop, because another read may take the next
                // answer while this one is suspended. The queue must not be empty here.
                auto suite = std::move(reponses.front());
                reponses.pop_front();
                // Only a click made after this point resumes the read. Tests therefore wait for
                // the read count before they click the trigger.
                if (suite.retenir)
                    co_await qCoro(&declencheur, &QPushButton::clicked);
                if (suite.echec)
                    std::rethrow_exception(suite.echec);
                co_return suite.reponse;
            },
            [this](const Json &reponse, const std::function<void()> &recharger) -> QWidget * {
                // Shows whether the content was rebuilt, which the displayed text alone can't
                // tell.
                ++constructions;
                auto *contenu = new QWidget;
                auto *disposition = new QVBoxLayout(contenu);
                auto *texte = new QLabel(QString::fromStdString(reponse.value("texte", std::string())));
                texte->setObjectName(QStringLiteral("texte"));
                disposition->addWidget(texte);
                auto *relire = new QPushButton(QStringLiteral("Relire"));
                relire->setObjectName(QStringLiteral("relire"));
                // The connection stores its own copy of recharger, so the reference needn't
                // outlive this call. With the button as context, the connection ends when the
                // button is destroyed.
                QObject::connect(relire, &QPushButton::clicked, relire, recharger);
                disposition->addWidget(relire);
                return contenu;
            });
        chargeur->resize(600, 500);
    }

    struct Suite
    {
        Json reponse = Json::object();
        // When set, it is thrown and reponse is ignored.
        std::exception_ptr echec = nullptr;
        // Waits for the trigger's click before it answers.
        bool retenir = false;
    };

    void repondre(Json reponse, bool retenir = false) { reponses.push_back({.reponse = std::move(reponse), .retenir = retenir}); }
    template<class E>
    void echouer(E erreur, bool retenir = false)
    {
        // The template keeps the concrete type of the exception, so the frame receives an
        // ApiException as such.
        reponses.push_back({.echec = std::make_exception_ptr(std::move(erreur)), .retenir = retenir});
    }

    template<class W = QWidget>
    W *visible(const char *nom) const
    {
        // isVisible is true only once the frame itself is shown, so before show() nothing is
        // found.
        for (W *trouve : chargeur->findChildren<W *>(QString::fromLatin1(nom)))
            if (trouve->isVisible())
                return trouve;
        return nullptr;
    }
    QString texte() const
    {
        const QLabel *label = visible<QLabel>("texte");
        return label ? label->text() : QString();
    }
    bool attendreTexte(const QString &attendu) const
    {
        return attendreQue([&] { return texte() == attendu; }, attendu.toStdString());
    }

    std::deque<Suite> reponses;
    int lectures = 0;
    int constructions = 0;
    // Never shown: click() emits its signal from a hidden button too.
    QPushButton declencheur;
    // Declared last, so it is destroyed first, while the queue, counters and trigger that its
    // functions use still exist.
    std::unique_ptr<ChargeurEnLigne> chargeur;
};

// Adds the text to a reply that may already hold the offline or pending flags.
Json avecTexte(const char *texte, Json autres = Json::object())
{
    autres["texte"] = texte;
    return autres;
}

} // namespace

TEST(ChargeurEnLigne, attendPuisMontreLeContenuEtSesBandesSelonLaReponse)
{
    struct Cas
    {
        const char *nom;
        Json reponse;
        // Null means that the band must not be there.
        const char *horsLigne;
        const char *enAttente;
    };
    // The cached date is accepted with or without a time. A flag counts only as a JSON true: "oui"
    // under "_en_attente" raises no band.
    const Cas cas[] = {
        {"en ligne", avecTexte("liste"), nullptr, nullptr},
        {"hors ligne", avecTexte("liste", {{"_hors_ligne", true}, {"_cache_le", "2026-03-05T10:00:00"}}),
         "Hors ligne — données du 05/03/2026", nullptr},
        {"en attente meme en ligne", avecTexte("liste", {{"_en_attente", true}}), nullptr,
         "Action enregistrée : en attente d'envoi au serveur."},
        {"les deux", avecTexte("liste", {{"_hors_ligne", true}, {"_cache_le", "2026-03-05"}, {"_en_attente", true}}),
         "Hors ligne — données du 05/03/2026", "Action enregistrée : en attente d'envoi au serveur."},
        {"drapeaux faux", avecTexte("liste", {{"_hors_ligne", false}, {"_en_attente", "oui"}}), nullptr, nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Cadre cadre;
        cadre.repondre(c.reponse);
        EXPECT_EQ(cadre.lectures, 0) << "nothing is read before the frame shows";
        cadre.chargeur->show();
        // The answer is already queued, yet right after show() the frame still displays its
        // loading state, so the test waits for the text before checking that state has gone.
        EXPECT_NE(cadre.visible("chargement"), nullptr);
        ASSERT_TRUE(cadre.attendreTexte(QStringLiteral("liste")));
        EXPECT_EQ(cadre.visible("chargement"), nullptr);
        EXPECT_EQ(cadre.lectures, 1);

        const QLabel *horsLigne = cadre.visible<QLabel>("bandeHorsLigne");
        const QLabel *enAttente = cadre.visible<QLabel>("bandeEnAttente");
        EXPECT_EQ(horsLigne ? horsLigne->text() : QString(), QString::fromUtf8(c.horsLigne ? c.horsLigne : ""));
        EXPECT_EQ(enAttente ? enAttente->text() : QString(), QString::fromUtf8(c.enAttente ? c.enAttente : ""));
        if (horsLigne && enAttente) {
            EXPECT_LT(horsLigne->y(), enAttente->y()) << "the offline band comes first";
        }
        // The topmost band must sit above the content. The text label lies inside the content
        // widget and its own y() is relative to that, so it is mapped to the frame first.
        if (horsLigne || enAttente) {
            const QLabel *contenu = cadre.visible<QLabel>("texte");
            EXPECT_LT((horsLigne ? horsLigne : enAttente)->y(), contenu->mapTo(cadre.chargeur.get(), QPoint()).y());
        }
    }
}

// What replaces the content shows as it is drawn: not a turn of the event
// loop later, with the frame empty in between.
TEST(ChargeurEnLigne, ceQuiRemplaceLeContenuSeMontreDesQuIlEstDessine)
{
    Cadre cadre;
    cadre.repondre(avecTexte("premiere"));
    cadre.chargeur->show();
    ASSERT_TRUE(cadre.attendreTexte(QStringLiteral("premiere")));
    cadre.repondre(avecTexte("seconde"));
    // No wait follows on purpose: any turn of the event loop here would hide a frame left empty
    // for a moment. The text helper reads visible labels only, so creating the new one isn't
    // enough.
    cadre.chargeur->recharger();
    ASSERT_EQ(cadre.lectures, 2) << "a reply at hand is drawn before recharger returns";
    EXPECT_EQ(cadre.texte(), QStringLiteral("seconde"));
}

TEST(ChargeurEnLigne, sansReponseLEchecSeMontreEtReessayerRelit)
{
    Cadre cadre;
    cadre.echouer(ApiException::injoignable());
    // Held, so the loading state after the retry can be observed before the answer replaces it.
    cadre.repondre(avecTexte("enfin"), true);
    cadre.chargeur->show();
    ASSERT_TRUE(attendreQue([&] { return cadre.visible("reessayer") != nullptr; }, "le bouton Réessayer"));
    EXPECT_EQ(cadre.visible<QLabel>("messageEchec")->text(),
              QStringLiteral("Une connexion Internet est nécessaire pour cet écran."));
    EXPECT_NE(cadre.visible("nuage"), nullptr);
    // The message is also available from erreur(), which must be empty again once a read succeeds.
    EXPECT_EQ(cadre.chargeur->erreur(), std::optional(QStringLiteral("Une connexion Internet est nécessaire pour cet écran.")));

    cadre.visible<QPushButton>("reessayer")->click();
    // The read has to be suspended on the trigger before the click below, or that click would be
    // lost.
    ASSERT_TRUE(attendreQue([&] { return cadre.lectures == 2; }, "la deuxième lecture"));
    EXPECT_NE(cadre.visible("chargement"), nullptr) << "the error clears while it reads again";
    EXPECT_EQ(cadre.visible("reessayer"), nullptr);
    cadre.declencheur.click();
    ASSERT_TRUE(cadre.attendreTexte(QStringLiteral("enfin")));
    EXPECT_EQ(cadre.lectures, 2);
    EXPECT_EQ(cadre.chargeur->erreur(), std::nullopt);
}

TEST(ChargeurEnLigne, uneErreurDuServeurMontreSonMessage)
{
    Cadre cadre;
    // A refusal carries the server's own words, and these are shown in place of the fixed sentence
    // about the connection.
    cadre.echouer(ApiException(403, QStringLiteral("Accès réservé aux gérants.")));
    cadre.chargeur->show();
    ASSERT_TRUE(attendreQue([&] { return cadre.visible("messageEchec") != nullptr; }, "le message d'échec"));
    EXPECT_EQ(cadre.visible<QLabel>("messageEchec")->text(), QStringLiteral("Accès réservé aux gérants."));
}

TEST(ChargeurEnLigne, uneRelectureGardeLaReponseAfficheeEtUnEchecNeLEffacePas)
{
    Cadre cadre;
    cadre.repondre(avecTexte("premiere"));
    // Both rereads are held, which leaves time to check that the first text stays up while they
    // run.
    cadre.echouer(ApiException::injoignable(), true);
    cadre.repondre(avecTexte("seconde"), true);
    cadre.chargeur->show();
    ASSERT_TRUE(cadre.attendreTexte(QStringLiteral("premiere")));

    // The content's own reload, then the title bar's: the first fails, the second answers.
    cadre.visible<QPushButton>("relire")->click();
    ASSERT_TRUE(attendreQue([&] { return cadre.lectures == 2; }, "la deuxième lecture"));
    EXPECT_EQ(cadre.texte(), QStringLiteral("premiere"));
    cadre.declencheur.click();
    // With a reply on display a failure leaves the content alone, so erreur() is the sign that the
    // read has ended.
    ASSERT_TRUE(attendreQue([&] { return cadre.chargeur->erreur().has_value(); }, "l'échec de la relecture"));
    // Leaves time for a late replacement to show itself; an immediate check could pass too early.
    EXPECT_TRUE(nArrivePas([&] { return cadre.texte() != QStringLiteral("premiere"); }, "le contenu remplacé"));
    EXPECT_EQ(cadre.texte(), QStringLiteral("premiere"));
    EXPECT_EQ(cadre.visible("messageEchec"), nullptr);
    EXPECT_EQ(cadre.visible("chargement"), nullptr);
    EXPECT_EQ(cadre.constructions, 1) << "the content shown is left as it was";

    // The test owns this button. Being declared after cadre, it is destroyed before the frame it
    // reloads.
    auto actualiser = std::unique_ptr<QToolButton>(boutonActualiser(cadre.chargeur.get()));
    EXPECT_EQ(actualiser->toolTip(), QStringLiteral("Actualiser"));
    actualiser->click();
    ASSERT_TRUE(attendreQue([&] { return cadre.lectures == 3; }, "la lecture du bouton Actualiser"));
    cadre.declencheur.click();
    ASSERT_TRUE(cadre.attendreTexte(QStringLiteral("seconde")));
}

// Reads are not ranked by when they started. "lente" begins before "rapide" but ends after it, and
// so replaces it on screen.
TEST(ChargeurEnLigne, deuxLecturesQuiSeChevauchentLaDerniereFinieGagne)
{
    Cadre cadre;
    cadre.repondre(avecTexte("premiere"));
    cadre.repondre(avecTexte("lente"), true);
    cadre.repondre(avecTexte("rapide"));
    cadre.chargeur->show();
    ASSERT_TRUE(cadre.attendreTexte(QStringLiteral("premiere")));
    auto bouton = std::unique_ptr<QToolButton>(boutonActualiser(cadre.chargeur.get()));
    bouton->click();
    // The slow read must have taken its answer before the second click, so that the next one gets
    // "rapide".
    ASSERT_TRUE(attendreQue([&] { return cadre.lectures == 2; }, "la lecture lente"));
    bouton->click();
    ASSERT_TRUE(cadre.attendreTexte(QStringLiteral("rapide")));
    cadre.declencheur.click();
    ASSERT_TRUE(cadre.attendreTexte(QStringLiteral("lente")));
}

TEST(ChargeurEnLigne, unCadreFermePendantSaLectureNeRecoitRien)
{
    Cadre cadre;
    cadre.repondre(avecTexte("trop tard"), true);
    cadre.chargeur->show();
    ASSERT_TRUE(attendreQue([&] { return cadre.lectures == 1; }, "la lecture"));
    // Destroys the frame while its read is suspended; the click below then lets that read finish
    // with no frame to receive it.
    cadre.chargeur.reset();
    cadre.declencheur.click();
    // The builder runs only to fill a frame, so any call counted here would mean that the late
    // answer was used.
    EXPECT_TRUE(nArrivePas([&] { return cadre.constructions != 0; }, "un contenu construit"));
    EXPECT_EQ(cadre.constructions, 0);
}

TEST(ChargeurEnLigne, horsLigneLaCopieGardeeSeMontreAvecSaDate)
{
    BancSession banc;
    banc.pret();
    const QString chemin = QStringLiteral("/gestion/audit");
    banc.repondre("GET", chemin, ReponseEssai::json(200, avecTexte("journal")));
    // The fixed clock dates the copy, so the band's text can be compared in full.
    ClientAvance client = clientAvance(banc.controleur(), [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); });
    // Captures client and chemin by reference; both frames are declared after them and so are
    // destroyed first.
    const auto lire = [&]() -> QCoro::Task<Json> { return client.lire(chemin); };
    const auto etiquette = [](const Json &reponse, const std::function<void()> &) -> QWidget * {
        auto *label = new QLabel(QString::fromStdString(reponse.value("texte", std::string())));
        label->setObjectName(QStringLiteral("texte"));
        return label;
    };
    {
        // This online read leaves the copy that the second frame falls back on. The block closes
        // the first frame before the server is cut.
        ChargeurEnLigne enLigne(lire, etiquette);
        enLigne.show();
        ASSERT_TRUE(attendreQue([&] { return enLigne.reponse().has_value(); }, "la réponse du serveur"));
        EXPECT_EQ(enLigne.findChild<QLabel *>(QStringLiteral("bandeHorsLigne")), nullptr);
    }

    // Replaces the 200 answer on the same path with a cut connection; the client stays the same
    // and still has its copy.
    banc.serveur.repondreSelon("GET", QStringLiteral("/api/v1") + chemin,
                               [](const RequeteRecue &) { return ReponseEssai{.couper = true}; });
    ChargeurEnLigne horsLigne(lire, etiquette);
    horsLigne.show();
    ASSERT_TRUE(attendreQue([&] { return horsLigne.reponse().has_value(); }, "la copie gardée"));
    const auto *bande = horsLigne.findChild<QLabel *>(QStringLiteral("bandeHorsLigne"));
    // The band is dereferenced next, so its absence has to stop the test.
    ASSERT_NE(bande, nullptr);
    EXPECT_EQ(bande->text(), QStringLiteral("Hors ligne — données du 05/03/2026"));
    EXPECT_EQ(horsLigne.findChild<QLabel *>(QStringLiteral("texte"))->text(), QStringLiteral("journal"));
}
