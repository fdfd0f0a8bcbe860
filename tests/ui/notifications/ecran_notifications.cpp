/*
 * Gives the tests of the notification and reserve screens their server data, a way to cut and
 * restore the network, and readers of what is on show. A test fills the two server helpers through
 * notification and autorisation, then calls ouvrir, which waits until the page's loader holds an
 * answer or an error. The widget readers search down from the top page and pass over what is
 * hidden; a reload replaces the content, so their pointers should be fetched again after one. The
 * dialog helpers find a dialog by its object name, then fill it in and press its buttons.
 */
#include "tests/ui/notifications/ecran_notifications.h"

#include "tests/support/banc_session.h"

#include "socle/widgets/champ_texte.h"
#include "ui/commun/chargeur_en_ligne.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <QUuid>

// The base part, which brings banc, is built before these members, so both can be handed its
// server. They share that one server with the rules set through remplacer.
EcranNotifications::EcranNotifications()
    : serveurNotifications(banc.serveur)
    , serveurReserve(banc.serveur)
{
}

QString EcranNotifications::uuid(const char *nom)
{
    // A version 5 uuid is computed from the namespace and the name, so the same short name gives
    // the same uuid on each call. Tests rely on this to rebuild request paths and button names
    // without storing anything.
    static const QUuid espace(QStringLiteral("2f9c1d4e-7a3b-4c5d-9e8f-1a2b3c4d5e6f"));
    return QUuid::createUuidV5(espace, QString::fromUtf8(nom)).toString(QUuid::WithoutBraces);
}

void EcranNotifications::notification(const char *nom, const char *titre, const char *message,
                                      nlohmann::ordered_json lu)
{
    nlohmann::ordered_json notification
        = {{"uuid", uuid(nom).toStdString()}, {"titre", titre}, {"message", message}, {"date", "2026-03-20T08:15:00"}};
    // The default lu is a JSON null, and then the key is left out altogether instead of being sent
    // as null. An explicit false is still written.
    if (!lu.is_null())
        notification["lu"] = std::move(lu);
    serveurNotifications.ajouter(std::move(notification));
}

void EcranNotifications::autorisation(const char *nom, const char *statut, double autorisee, double utilisee,
                                      bool mienne)
{
    serveurReserve.ajouterAutorisation({{"uuid", uuid(nom).toStdString()},
                                        {"produit", "Jus de bissap"},
                                        {"statut", statut},
                                        {"statut_libelle", statut},
                                        {"beneficiaire", "Awa"},
                                        {"quantite_autorisee", autorisee},
                                        {"quantite_utilisee", utilisee},
                                        {"date_debut", nullptr},
                                        {"date_fin", nullptr},
                                        {"motif", nullptr}},
                                       mienne);
}

void EcranNotifications::remplacer(const QByteArray &methode, const QString &chemin, ReponseEssai reponse)
{
    // The answer is captured by value, because the rule is run for requests that come after this
    // call has returned.
    banc.serveur.repondreSelon(methode, QStringLiteral("/api/v1") + chemin,
                               [reponse](const RequeteRecue &) { return reponse; });
}

void EcranNotifications::couperReseau()
{
    serveurNotifications.couper();
    serveurReserve.couper();
    // The push belongs to neither helper, so it needs its own rule; without it, queued operations
    // could still reach the server while the screens are offline.
    banc.serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"),
                               [](const RequeteRecue &) { return ReponseEssai {.couper = true}; });
}

void EcranNotifications::retablirReseau()
{
    serveurNotifications.retablir();
    serveurReserve.retablir();
}

std::vector<LigneCompte *> EcranNotifications::notifications() const
{
    std::vector<LigneCompte *> lignes;
    for (LigneCompte *ligne : sommet()->findChildren<LigneCompte *>()) {
        // The prefix takes in both notificationLue and notificationNonLue, so a row keeps its
        // index when it changes from unread to read.
        if (ligne->objectName().startsWith(QStringLiteral("notification")) && ligne->isVisibleTo(sommet()))
            lignes.push_back(ligne);
    }
    return lignes;
}

std::vector<QWidget *> EcranNotifications::cartes() const
{
    std::vector<QWidget *> trouvees;
    for (QWidget *carte : sommet()->findChildren<QWidget *>(QStringLiteral("autorisation"))) {
        if (carte->isVisibleTo(sommet()))
            trouvees.push_back(carte);
    }
    return trouvees;
}

QString EcranNotifications::texte(const QWidget *parent, const QString &nom)
{
    for (const QLabel *label : parent->findChildren<QLabel *>(nom)) {
        // Visibility is judged up to the window, so a label inside a hidden parent is skipped too.
        // A shown label with no text and a missing label both give an empty string.
        if (label->isVisibleTo(parent->window()))
            return label->text();
    }
    return QString();
}

bool EcranNotifications::gras(QLabel *label)
{
    // A style sheet sets the font when the widget is polished, which may not have happened yet;
    // read earlier, the weight could be the unstyled one.
    label->ensurePolished();
    return label->font().weight() >= QFont::Bold;
}

QPushButton *EcranNotifications::bouton(const QString &nom) const
{
    for (QPushButton *bouton : sommet()->findChildren<QPushButton *>(nom)) {
        // A disabled button is returned as well: null means that none is shown, not that it
        // refuses clicks.
        if (bouton->isVisibleTo(sommet()))
            return bouton;
    }
    return nullptr;
}

std::vector<RequeteRecue> EcranNotifications::requetes(const QByteArray &methode, const QString &chemin) const
{
    std::vector<RequeteRecue> trouvees;
    for (const RequeteRecue &requete : banc.requetesVers(chemin)) {
        if (requete.methode == methode)
            trouvees.push_back(requete);
    }
    return trouvees;
}

QString EcranNotifications::attendreSnack() const
{
    // The result of the wait is dropped: if no message comes, the text returned is empty and the
    // caller's own expectation fails.
    BancSession::attendreQue([&] { return !texteSnack().isEmpty(); });
    return texteSnack();
}

QString EcranNotifications::titreDialogue(const char *nom) const
{
    QDialog *fenetre = dialogue(nom);
    return fenetre ? fenetre->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text() : QString();
}

void EcranNotifications::saisirQuantite(const QString &texte)
{
    QDialog *fenetre = dialogue("dialogueQuantite");
    // ASSERT_NE leaves this method only; the calling test goes on after the failure is recorded.
    ASSERT_NE(fenetre, nullptr);
    retaper(fenetre->findChild<QLineEdit *>(QStringLiteral("saisie")), texte);
    // The wait below asks first whether the dialog is still open and reads this field only then,
    // since a closed dialog may have taken its field with it.
    const auto *champ = fenetre->findChild<ChampTexte *>(QStringLiteral("quantite"));
    fenetre->findChild<QPushButton *>(QStringLiteral("valider"))->click();
    // Taken, the quantity closes the dialog; refused, its field says why.
    BancSession::attendreQue([&] { return !dialogueOuvert("dialogueQuantite") || champ->erreur().has_value(); });
}

QString EcranNotifications::erreurQuantite() const
{
    QDialog *fenetre = dialogue("dialogueQuantite");
    // Empty stands for both a closed dialog and an open one whose field shows no error.
    if (!fenetre)
        return QString();
    const auto *champ = fenetre->findChild<ChampTexte *>(QStringLiteral("quantite"));
    return champ->erreur().value_or(QString());
}

void EcranNotifications::repondreQuantite(const QString &texte)
{
    saisirQuantite(texte);
    // saisirQuantite also returns on a refusal, so the closing is checked here. The field's error
    // is read only if the expectation fails, and then explains why.
    BancSession::attendreQue([&] { return !dialogueOuvert("dialogueQuantite"); });
    EXPECT_FALSE(dialogueOuvert("dialogueQuantite")) << erreurQuantite().toStdString();
}

void EcranNotifications::quitterQuantite()
{
    QDialog *fenetre = dialogue("dialogueQuantite");
    ASSERT_NE(fenetre, nullptr);
    presser(fenetre, "annuler");
}

void EcranNotifications::repondreMotif(const std::optional<QString> &motif)
{
    QDialog *fenetre = dialogue("dialogueTexte");
    ASSERT_NE(fenetre, nullptr);
    // No value and an empty text differ: the first presses "annuler", the second clears the text
    // and presses "valider".
    if (!motif) {
        presser(fenetre, "annuler");
        return;
    }
    fenetre->findChild<QPlainTextEdit *>(QStringLiteral("texte"))->setPlainText(*motif);
    presser(fenetre, "valider");
}

bool EcranNotifications::dialogueOuvert(const char *nom) const
{
    // The search starts from the inherited window, not from the top page. Asking isVisible leaves
    // out a dialog that was closed but not yet deleted.
    for (const QDialog *trouve : fenetre.findChildren<QDialog *>(QLatin1StringView(nom))) {
        if (trouve->isVisible())
            return true;
    }
    return false;
}

void EcranNotifications::ouvrir(QWidget *page)
{
    afficher(page);
    attendreContenu();
}

// The frame has no meta-object of its own: it is found by its name.
static ChargeurEnLigne *chargeurDe(QWidget *page)
{
    // The cast is unchecked, so the name must belong to that class alone. When nothing is found,
    // null passes through it unchanged.
    return static_cast<ChargeurEnLigne *>(page->findChild<QWidget *>(QStringLiteral("chargeurEnLigne")));
}

void EcranNotifications::attendreContenu()
{
    BancSession::attendreQue([&] {
        // Looked up again on each turn, because the loader may not exist yet or may have been
        // replaced.
        const ChargeurEnLigne *chargeur = chargeurDe(sommet());
        return chargeur && (chargeur->reponse() || chargeur->erreur());
    });
}

void EcranNotifications::recharger()
{
    ASSERT_NE(chargeurDe(sommet()), nullptr);
    // QPointer turns null when the old content is deleted. Waiting for that matters because
    // attendreContenu alone would be satisfied at once by the answer from before the reload.
    const QPointer<QWidget> avant = sommet()->findChild<QWidget *>(QStringLiteral("contenuEnLigne"));
    // Counted before the click, so that a request sent straight away is still seen as new.
    const size_t lectures = banc.serveur.requetes().size();
    cliquer(sommet()->findChild<QToolButton *>(QStringLiteral("actualiser")));
    BancSession::attendreQue([&] { return banc.serveur.requetes().size() > lectures && avant.isNull(); });
    attendreContenu();
}
