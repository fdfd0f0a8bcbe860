// Renders each screen to a PNG of 1280×720 on Qt's offscreen platform, to see
// the screens side by side: captures <output folder>.

#include "accueil/accueil_page.h"
#include "attendre.h"
#include "banc_session.h"
#include "session/bienvenue_page.h"
#include "bouton_occupe.h"
#include "champ_texte.h"
#include "confirmer.h"
#include "session/choix_societe_dialogue.h"
#include "session/connexion_page.h"
#include "session/inscription_page.h"
#include "session/verification_page.h"
#include "mise_a_jour_page.h"
#include "navigateur.h"
#include "orvantis_mobile_app.h"
#include "orvantis_password_field.h"
#include "orvantis_scanner.h"
#include "orvantis_theme.h"
#include "page_titree.h"
#include "snack.h"
#include "compte/serveur_indicateur.h"
#include "compte/serveur_page.h"
#include "compte/changer_identifiant_page.h"
#include "compte/changer_mot_de_passe_page.h"
#include "compte/mon_compte_page.h"
#include "compte/mot_de_passe_oublie_page.h"
#include "compte/nouveau_ticket_page.h"
#include "compte/support_page.h"
#include "session/chargement_page.h"
#include "session/erreur_base_page.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// One screen: what it shows, on a session bench of its own.
struct Capture
{
    const char *nom;
    std::function<QWidget *(BancSession &banc)> page;
};

QWidget *controles()
{
    auto *page = new PageTitree(QStringLiteral("Controles"));
    auto *champ = new ChampTexte(QStringLiteral("Identifiant"));
    champ->champ()->setText(QStringLiteral("awa@boutique.ci"));
    auto *erreur = new ChampTexte(QStringLiteral("Code societe"));
    erreur->definirErreur(QStringLiteral("Code societe requis."));
    auto *motDePasse = new OrvantisPasswordField(QStringLiteral("Mot de passe"),
                                                 OrvantisPasswordField::ActionClavier::termine);
    motDePasse->champ()->setText(QStringLiteral("secret"));
    auto *occupe = new BoutonOccupe(QStringLiteral("Se connecter"));
    occupe->definirOccupe(true);
    auto *texte = new QLabel(QStringLiteral("Texte d'aide en gris."));
    donnerRole(texte, Role::secondaire);
    auto *chip = new QLabel(QStringLiteral("FCFA"));
    donnerRole(chip, Role::chip);
    for (QWidget *w : std::initializer_list<QWidget *>{
             champ, erreur, motDePasse, new BoutonOccupe(QStringLiteral("Se connecter")), occupe,
             new BoutonOccupe(QStringLiteral("Creer ma societe"), Role::contour),
             new BoutonOccupe(QStringLiteral("Reinitialiser l'appareil"), Role::destructif),
             new BoutonOccupe(QStringLiteral("Mot de passe oublie ?"), Role::texte), texte})
        page->contenu()->addWidget(w);
    page->contenu()->addWidget(chip, 0, Qt::AlignLeft);
    return page;
}

const std::vector<Capture> captures = {
    {"initialisation",
     [](BancSession &banc) { return new OrvantisMobileApp(banc.controleur(), [](EtatApp, SessionController &) {
                                 return new QWidget;
                             }); }},
    {"bienvenue", [](BancSession &banc) { return new BienvenuePage(banc.controleur()); }},
    {"connexion", [](BancSession &banc) { return new ConnexionPage(banc.controleur()); }},
    {"inscription", [](BancSession &banc) { return new InscriptionPage(banc.controleur()); }},
    {"verification",
     [](BancSession &banc) { return new VerificationPage(banc.controleur(), QStringLiteral("awa@boutique.ci")); }},
    {"choix_societe",
     [](BancSession &) {
         auto *page = new QWidget;
         const std::vector<SocieteChoix> societes = {{QStringLiteral("A"), QStringLiteral("Boutique Awa")},
                                                     {QStringLiteral("B"), QStringLiteral("Awa Plateau")}};
         (new ChoixSocieteDialogue(societes, page))->open();
         return page;
     }},
    {"accueil",
     [](BancSession &banc) {
         banc.pret();
         return new AccueilPage(banc.controleur());
     }},
    {"mise_a_jour",
     [](BancSession &banc) {
         banc.controleur().exigerMiseAJour(QStringLiteral("https://orvantis.app/telecharger"));
         return new MiseAJourPage(banc.controleur());
     }},
    {"chargement",
     [](BancSession &banc) {
         banc.connecte();
         attendre(banc.controleur().initialiser());
         banc.synchro.retenir({{QStringLiteral("catalogue"), 1500}});
         return new ChargementPage(banc.controleur());
     }},
    {"chargement_erreur",
     [](BancSession &banc) {
         banc.connecte();
         banc.repondre("GET", QStringLiteral("/sync/referentiels"), {.couper = true});
         attendre(banc.controleur().initialiser());
         return new ChargementPage(banc.controleur());
     }},
    {"erreur_base",
     [](BancSession &banc) {
         banc.connecte();
         QFile base(banc.chemin(QStringLiteral("orvantis.db")));
         if (base.open(QIODevice::WriteOnly))
             base.write(QByteArray(8192, 'x'));
         base.close();
         attendre(banc.controleur().initialiser());
         return new ErreurBasePage(banc.controleur());
     }},
    {"serveur",
     [](BancSession &banc) {
         banc.pret();
         return new ServeurPage(banc.controleur());
     }},
    {"serveur_indicateur",
     [](BancSession &banc) {
         attendre(banc.controleur().initialiser());
         auto *page = new PageTitree(QStringLiteral("Inscription"));
         page->contenu()->addWidget(new ServeurIndicateur(banc.controleur()));
         return page;
     }},
    {"mon_compte",
     [](BancSession &banc) {
         banc.pret();
         return new MonComptePage(banc.controleur());
     }},
    {"changer_mot_de_passe",
     [](BancSession &banc) {
         banc.pret();
         return new ChangerMotDePassePage(banc.controleur());
     }},
    {"changer_identifiant",
     [](BancSession &banc) {
         banc.pret();
         return new ChangerIdentifiantPage(banc.controleur());
     }},
    {"mot_de_passe_oublie",
     [](BancSession &banc) {
         attendre(banc.controleur().initialiser());
         return new MotDePasseOubliePage(banc.controleur(), QStringLiteral("awa@boutique.ci"));
     }},
    {"support",
     [](BancSession &banc) {
         const Json tickets = {{{"sujet", "Imprimante de tickets muette"}, {"categorie", "incident"},
                                {"statut", "resolu"}, {"message", "Plus rien ne sort depuis ce matin."},
                                {"reponse", "Le pilote a ete mis a jour."}},
                               {{"sujet", "Ajouter un second magasin"}, {"categorie", "demande"},
                                {"statut", "en_cours"}, {"message", "Comment ouvrir un magasin ?"},
                                {"reponse", nullptr}}};
         banc.repondre("GET", QStringLiteral("/support/tickets"), ReponseEssai::json(200, {{"tickets", tickets}}));
         banc.pret();
         return new SupportPage(banc.controleur());
     }},
    {"nouveau_ticket",
     [](BancSession &banc) {
         banc.pret();
         return new NouveauTicketPage(banc.controleur());
     }},
    {"scanner", [](BancSession &) { return new OrvantisScanner([](const QString &) {}, true); }},
    {"controles", [](BancSession &) { return controles(); }},
    {"confirmation",
     [](BancSession &) {
         auto *page = new PageTitree(QStringLiteral("Serveur"));
         QTimer::singleShot(0, page, [page] {
             confirmer(page, QStringLiteral("Changer de serveur"),
                       QStringLiteral("3 operations non envoyees seront perdues. Continuer ?"),
                       QStringLiteral("Changer"));
         });
         return page;
     }},
    {"snack",
     [](BancSession &) {
         auto *page = new PageTitree(QStringLiteral("Mot de passe"));
         QTimer::singleShot(0, page, [page] { afficherSnack(page, QStringLiteral("Mot de passe modifie.")); });
         return page;
     }},
};

void capturer(const Capture &capture, const QDir &sortie)
{
    BancSession banc;
    QWidget fenetre;
    fenetre.resize(1280, 720);
    auto *pile = new Navigateur;
    auto *disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(pile);
    pile->definirPremiere(capture.page(banc));
    fenetre.show();
    BancSession::attendreQue([] { return false; }, std::chrono::milliseconds(150));
    QPixmap image = fenetre.grab();
    // A dialog is a window of its own: drawn over the page at its place.
    if (auto *dialogue = fenetre.findChild<QDialog *>()) {
        QPainter peintre(&image);
        peintre.fillRect(image.rect(), QColor(0, 0, 0, 80));
        const QPixmap boite = dialogue->grab();
        peintre.drawPixmap((image.width() - boite.width()) / 2, (image.height() - boite.height()) / 2, boite);
    }
    const QString fichier = sortie.filePath(QString::fromLatin1(capture.nom) + QStringLiteral(".png"));
    if (!image.save(fichier))
        std::fprintf(stderr, "captures: %s not written\n", qPrintable(fichier));
    else
        std::printf("%s\n", qPrintable(fichier));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    appliquerTheme(application, QStringLiteral(ORVANTIS_ASSETS));
    const QDir sortie(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("captures"));
    QDir().mkpath(sortie.path());
    for (const auto &capture : captures)
        capturer(capture, sortie);
    ApiV1::laisserFinir(std::chrono::seconds(10));
    return 0;
}
