/*
 * Sets up the two sides a transfer test needs, the workstation's tables and a test server that
 * applies what is pushed to it, then opens the transfer pages and reads them. The push handler
 * installed by the constructor counts each operation it receives and applies it the first time
 * only. Cutting the network flips a flag that this handler reads on each request. The readers look
 * at the top page alone and mostly keep what is visible there. Their waits do not fail by
 * themselves: a test must still assert on what they return.
 */
#include "tests/ui/transferts/ecran_transferts.h"

#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "ui/commun/ligne_compte.h"
#include "ui/transferts/nouveau_transfert_page.h"
#include "ui/transferts/transfert_detail_page.h"
#include "ui/transferts/transferts_page.h"
#include "sync/sync_service.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

EcranTransferts::EcranTransferts()
    : serveur(banc.serveur)
{
    db().supprimerTout(db().droitsLocaux());
    // Holds this, so it must not be called once the fixture is gone. The route stays the same when
    // the network is cut; only its behaviour changes.
    banc.serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"), [this](const RequeteRecue &requete) {
        // Dropped before anything is counted: a push made during the cut leaves envois() at 0.
        if (_coupe)
            return ReponseEssai{.couper = true};
        const Json corps = requete.json();
        Json resultats = Json::array();
        for (const Json &operation : corps.at("operations")) {
            const QString opUuid = QString::fromStdString(operation.at("op_uuid").get<std::string>());
            // Counted at each arrival but applied at the first only. An operation sent twice is
            // answered "ok" twice and creates one transfer, while the counter reaches 2.
            if (++_envois[opUuid] == 1)
                serveur.appliquer(QString::fromStdString(operation.at("type").get<std::string>()),
                                  operation.at("payload"));
            resultats.push_back({{"op_uuid", operation.at("op_uuid")}, {"statut", "ok"}});
        }
        return ReponseEssai::json(200, {{"resultats", resultats}});
    });
}

// stockMilli is in thousandths, 10000 for 10 units, and covers the stores too. Without a barcode
// the field is left unset. The server learns the name as well, since a pushed line carries only
// the uuid.
void EcranTransferts::produit(const char *uuid, const char *libelle, qint64 stockMilli, const char *codebarre)
{
    ProduitsLocauxCompanion autres{.stockMilli = stockMilli};
    if (codebarre)
        autres.codebarre = QString::fromUtf8(codebarre);
    db().inserer(db().produitsLocaux(),
                 ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), autres));
    serveur.nommerProduit(QString::fromUtf8(uuid), QString::fromUtf8(libelle));
}

void EcranTransferts::magasin(const char *uuid, const char *nom)
{
    db().inserer(db().magasinsLocaux(), MagasinsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom)));
    serveur.nommerMagasin(QString::fromUtf8(uuid), QString::fromUtf8(nom));
}

// Adds a row of its own, "s-1" then "s-2", and does not lower the product's total. The central
// stock is what remains of that total after the stores.
void EcranTransferts::enMagasin(const char *produitUuid, const char *magasinUuid, qint64 quantiteMilli)
{
    db().inserer(db().stocksMagasinsLocaux(),
                 StocksMagasinsLocauxCompanion::insert(QStringLiteral("s-%1").arg(++_stocks),
                                                       QString::fromUtf8(produitUuid), QString::fromUtf8(magasinUuid),
                                                       {.quantiteMilli = quantiteMilli}));
}

// Both entries are written together: the table is among those delivered, and its history is
// complete. Without this call, the form knows only the total of a product.
void EcranTransferts::stockParMagasinCharge()
{
    db().ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral("[\"produits\",\"stock_magasins\"]"));
    db().ecrireEtat(QStringLiteral("historique.stock_magasins"), QStringLiteral("ok"));
}

// Two switches, because the push is answered by the handler above and the other transfer routes by
// serveur.
void EcranTransferts::couperReseau()
{
    _coupe = true;
    serveur.couper();
}

void EcranTransferts::retablirReseau()
{
    _coupe = false;
    serveur.retablir();
}

// Moves each planned retry one second into the past, then confirms the sending. Rows without a
// planned date are left as they are.
void EcranTransferts::synchroniserPlusTard()
{
    // Let a run started by a screen end first: a second call would join it.
    BancSession::attendreQue([&] { return !service().enExecution(); });
    // The push waits on the real clock: its retry comes due at once.
    db().mettreAJour(db().outboxOps(),
                     OutboxOpsCompanion{.prochainEssaiLe = QDateTime::currentDateTime().addSecs(-1)},
                     db().outboxOps().prochainEssaiLe().nonNul());
    confirmerEnvoi();
}

void EcranTransferts::ouvrirListe()
{
    afficher(new TransfertsPage(banc.controleur()));
}

void EcranTransferts::ouvrirDetail(const char *uuid)
{
    afficher(new TransfertDetailPage(banc.controleur(), QString::fromUtf8(uuid)));
}

void EcranTransferts::ouvrirNouveau()
{
    afficher(new NouveauTransfertPage(banc.controleur()));
    attendreFormulaire();
}

// Needs at least one product in the catalogue: with none, no result row can appear and the wait
// runs out.
void EcranTransferts::attendreFormulaire() const
{
    // The form reads the stores and lists the catalogue after its first frame.
    BancSession::attendreQue([&] { return !rangees("resultat").empty(); });
}

// Hidden rows are left out. The pointers still belong to the page, so a caller should fetch them
// again after an action that redraws it.
std::vector<LigneCompte *> EcranTransferts::rangees(const char *nom) const
{
    // What the screen just added shows once its turn came.
    attendreAffichage();
    const auto trouvees = sommet()->findChildren<LigneCompte *>(QLatin1StringView(nom));
    std::vector<LigneCompte *> visibles;
    for (LigneCompte *ligne : trouvees)
        if (ligne->isVisibleTo(sommet()))
            visibles.push_back(ligne);
    return visibles;
}

// If the count is never reached, the rows present are returned anyway; the caller has to check the
// size.
std::vector<LigneCompte *> EcranTransferts::attendreTransferts(size_t nombre) const
{
    BancSession::attendreQue([&] { return rangees("transfert").size() == nombre; });
    return rangees("transfert");
}

// The first visible label wins. An empty result means either no such label or a label without
// text.
QString EcranTransferts::texte(const char *nom) const
{
    attendreAffichage();
    for (QLabel *label : sommet()->findChildren<QLabel *>(QLatin1StringView(nom)))
        if (label->isVisibleTo(sommet()))
            return label->text();
    return QString();
}

QStringList EcranTransferts::textes(const char *nom) const
{
    attendreAffichage();
    QStringList trouves;
    for (QLabel *label : sommet()->findChildren<QLabel *>(QLatin1StringView(nom)))
        if (label->isVisibleTo(sommet()))
            trouves.append(label->text());
    return trouves;
}

QString EcranTransferts::attendreTexte(const char *nom) const
{
    BancSession::attendreQue([&] { return !texte(nom).isEmpty(); });
    return texte(nom);
}

// Searched as a plain QWidget, so that a control of another class than QPushButton is found too;
// nullptr when none is visible.
QWidget *EcranTransferts::bouton(const char *nom) const
{
    attendreAffichage();
    for (QWidget *controle : sommet()->findChildren<QWidget *>(QLatin1StringView(nom)))
        if (controle->isVisibleTo(sommet()))
            return controle;
    return nullptr;
}

// Unlike the other readers, neither waits nor checks that the list is visible.
QComboBox *EcranTransferts::liste(const char *nom) const
{
    return sommet()->findChild<QComboBox *>(QLatin1StringView(nom));
}

// A bar whose text is still there from an earlier action ends the wait at once.
QString EcranTransferts::attendreSnack()
{
    BancSession::attendreQue([&] { return !texteSnack().isEmpty(); });
    return texteSnack();
}

// An operation that never arrived gives 0, without being added to the table.
int EcranTransferts::envois(const QString &opUuid) const
{
    return _envois.value(opUuid);
}

// No value presses "annuler". A refused amount leaves the dialog open, so a test calls this again
// without a value to close it.
void EcranTransferts::quantite(const std::optional<QString> &texte)
{
    QDialog *fenetre = dialogue("dialogueQuantite");
    ASSERT_NE(fenetre, nullptr);
    if (!texte) {
        presser(fenetre, "annuler");
        return;
    }
    retaper(fenetre->findChild<QLineEdit *>(QStringLiteral("saisie")), *texte);
    presser(fenetre, "valider");
}

// Empty also when the dialog is closed, so an empty result does not prove that the amount is being
// shown without error.
QString EcranTransferts::erreurQuantite() const
{
    QDialog *fenetre = dialogue("dialogueQuantite");
    if (!fenetre)
        return QString();
    QLabel *erreur = fenetre->findChild<QLabel *>(QStringLiteral("erreurChamp"));
    return erreur && erreur->isVisibleTo(fenetre) ? erreur->text() : QString();
}

// An empty motif differs from none: it types nothing and still presses "valider".
void EcranTransferts::motifAnnulation(const std::optional<QString> &motif)
{
    QDialog *fenetre = dialogue("dialogueTexte");
    ASSERT_NE(fenetre, nullptr);
    if (motif) {
        QTest::keyClicks(fenetre->findChild<QPlainTextEdit *>(QStringLiteral("texte")), *motif);
        presser(fenetre, "valider");
    } else {
        presser(fenetre, "annuler");
    }
}
