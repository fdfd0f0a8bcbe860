/*
 * Builds the shop, sales and outbox rows that the ticket page's tests read, then opens the page
 * and reads its widgets back. The constructor lays down what a sale refers to by code: currency,
 * store and means of payment. A test then adds a sale, and where needed a setting or a
 * certification, before ouvrir() puts the page on the navigator and waits for it to load. The
 * reading helpers look at whatever page is on top at that moment, so they come after ouvrir().
 */
#include "tests/ui/caisse_recu/ecran_ticket.h"

#include "data/app_database.h"
#include "data/tables/referentiels.h"
#include "ui/caisse/ticket_page.h"
#include "tests/support/devises_essai.h"
#include "socle/widgets/navigateur.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <utility>

#include <gtest/gtest.h>

EcranTicket::EcranTicket(const QStringList &droits)
{
    // Rights already in the local table are cleared first, so the user ends up with those of
    // droits alone. Without this, a test for a missing right could find it still granted.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
    db().insererOuMettreAJour(db().devisesLocales(), devise("XOF", "FCFA", 0, 1));
    // The company is updated, not inserted, so this counts on the base fixture having left a row
    // for it.
    db().mettreAJour(db().societesLocales(),
                     SocietesLocalesCompanion{.nom = QStringLiteral("Boutique Awa"),
                                              .deviseBase = QStringLiteral("XOF"),
                                              .adresse = QStringLiteral("Rue des Jardins")},
                     Condition{QStringLiteral("1"), {}});
    // The code MAG1 is what vente() stores in magasinCode; change one and the sale no longer
    // points to this store.
    db().inserer(db().magasinsLocaux(),
                 MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Cocody Riviera"),
                                                 {.code = QStringLiteral("MAG1"),
                                                  .telephone = QStringLiteral("0102030405")}));
    // The ticket names the means its sale stores by code.
    for (const auto &[code, nom] : {std::pair{"especes", "Espèces"}, {"carte", "Carte bancaire"}})
        db().inserer(db().moyensPaiementLocaux(),
                     MoyenPaiementLocal({.code = QString::fromLatin1(code), .nom = QString::fromUtf8(nom), .actif = true, .ordre = 1}));
}

void EcranTicket::vente()
{
    vente(Vente{});
}

void EcranTicket::vente(const Vente &vente)
{
    // The amounts agree with one another: 7 034 before tax and 1 266 of tax make 8 300, and
    // payments of 5 000 and 3 500 less the 200 given back make 8 300 too. A test that overrides
    // monnaieRendueMineur or remiseMineur leaves the total as it is.
    db().inserer(db().ventesLocales(),
                 VenteLocale({.uuid = vente.uuid,
                              .numero = vente.numero,
                              .sessionUuid = QStringLiteral("s-1"),
                              .magasinCode = QStringLiteral("MAG1"),
                              .deviseCode = QStringLiteral("XOF"),
                              .tauxDevise = 1,
                              .vendeurNom = vente.vendeur,
                              .totalMineur = 8300,
                              .montantHtMineur = 7034,
                              .montantTvaMineur = 1266,
                              .monnaieRendueMineur = vente.monnaieRendueMineur,
                              .remiseMineur = vente.remiseMineur,
                              .statut = vente.statut,
                              .motifAnnulation = vente.motif,
                              .venduLe = QDateTime(QDate(2026, 3, 29), QTime(10, 0)),
                              .opUuid = vente.opUuid}));
    // Label, quantity in thousandths, unit price, line total, offered. The total is quantity x
    // price / 1000: 1500 x 1200 / 1000 = 1800 for the oil. The offered soap keeps its price of 450
    // but totals 0.
    const std::tuple<const char *, qint64, qint64, qint64, bool> lignes[] = {
        {"Riz parfume 5 kg", 2000, 3500, 7000, false},
        {"Huile de palme 1 L", 1500, 1200, 1800, false},
        {"Savon", 1000, 450, 0, true}};
    int numero = 0;
    // The number goes up in .uuid and is read again in .produitUuid. Braced initialisers run in
    // the order written, so the first line gets "v-1-l1" and "p-1". Line uuids start with the
    // sale's, which keeps the lines of two sales apart.
    for (const auto &[libelle, quantite, prix, total, offerte] : lignes)
        db().inserer(db().venteLignesLocales(),
                     VenteLigneLocale({.uuid = vente.uuid + QStringLiteral("-l%1").arg(++numero),
                                       .venteUuid = vente.uuid,
                                       .produitUuid = QStringLiteral("p-%1").arg(numero),
                                       .libelle = QString::fromUtf8(libelle),
                                       .quantiteMilli = quantite,
                                       .prixUnitaireMineur = prix,
                                       .remiseMineur = 0,
                                       .tvaBp = 1800,
                                       .totalMineur = total,
                                       .offerte = offerte}));
    // The first pair fixes the element type, which lets the second be written in bare braces. The
    // codes match the means inserted by the constructor, and the uuids come out as "v-1-especes"
    // and "v-1-carte".
    for (const auto &[moyen, montant] : {std::pair{"especes", 5000}, {"carte", 3500}})
        db().inserer(db().ventePaiementsLocaux(),
                     VentePaiementLocal({.uuid = vente.uuid + QLatin1Char('-') + QString::fromUtf8(moyen),
                                         .venteUuid = vente.uuid,
                                         .moyenCode = QString::fromUtf8(moyen),
                                         .montantMineur = montant}));
    // The sale and its outbox row share opUuid; changerEtat() finds the row again by that same
    // key.
    operation(vente.opUuid, QStringLiteral("en_attente"));
}

void EcranTicket::operation(const QString &opUuid, const QString &etat, std::optional<QString> message)
{
    db().inserer(db().outboxOps(),
                 OutboxOpsCompanion::insert(opUuid, QStringLiteral("vente.creer"), QStringLiteral("{}"),
                                            QDateTime(QDate(2026, 3, 29), QTime(10, 0)),
                                            {.etat = etat, .message = std::move(message)}));
}

void EcranTicket::changerEtat(const QString &opUuid, const QString &etat, std::optional<QString> message)
{
    db().mettreAJour(db().outboxOps(), OutboxOpsCompanion{.etat = etat, .message = std::move(message)},
                     db().outboxOps().opUuid().egal(opUuid));
}

void EcranTicket::parametre(const QString &cle, const QString &json)
{
    // Inserts or updates, so a test may set the same key twice.
    db().insererOuMettreAJour(db().parametresLocaux(), ParametresLocauxCompanion::insert(cle, json));
}

void EcranTicket::certification(const Certification &c)
{
    db().inserer(db().fneCertificationsLocales(),
                 FneCertificationsLocalesCompanion{.uuid = c.uuid,
                                                   .venteUuid = c.venteUuid,
                                                   .invoiceType = c.invoiceType,
                                                   .reference = c.reference,
                                                   .token = c.token,
                                                   .statut = c.statut,
                                                   .codeErreur = c.code,
                                                   .messageErreur = c.message,
                                                   .creeLe = c.creeLe});
}

void EcranTicket::fneConfiguree()
{
    // Records that a test key is defined, not the key itself.
    db().inserer(db().fneParametresLocaux(),
                 FneParametresLocauxCompanion{.uuid = QStringLiteral("fne"),
                                              .urlTest = QStringLiteral("https://fne.exemple/test"),
                                              .cleTestDefinie = true});
}

TicketPage *EcranTicket::ouvrir(const QString &venteUuid)
{
    auto *caisse = new QWidget;
    caisse->setObjectName(QStringLiteral("caisse"));
    afficher(caisse);
    auto *page = new TicketPage(banc.controleur(), venteUuid);
    navigateur->empiler(page);
    // Loading ends in either a receipt or a failure message. Waiting for both lets a test of a
    // failed read go on too, instead of waiting for a receipt that will not come.
    BancSession::attendreQue([page] {
        return page->findChild<QWidget *>(QStringLiteral("recu"))
               || page->findChild<QWidget *>(QStringLiteral("messageEchec"));
    });
    return page;
}

TicketPage *EcranTicket::ticket() const
{
    // Null when the page on top is not a ticket. The other reading helpers use the result
    // unchecked, so they need a ticket on top.
    return dynamic_cast<TicketPage *>(sommet());
}

std::vector<std::pair<QString, QString>> EcranTicket::rangees() const
{
    std::vector<std::pair<QString, QString>> resultat;
    for (QWidget *rangee : ticket()->findChildren<QWidget *>(QStringLiteral("rangee")))
        resultat.emplace_back(rangee->findChild<QLabel *>(QStringLiteral("libelle"))->text(),
                              rangee->findChild<QLabel *>(QStringLiteral("valeur"))->text());
    return resultat;
}

QString EcranTicket::texte(const char *nom) const
{
    auto *label = ticket()->findChild<QLabel *>(QLatin1StringView(nom));
    return label ? label->text() : QString();
}

QPushButton *EcranTicket::bouton(const char *nom) const
{
    return ticket()->findChild<QPushButton *>(QLatin1StringView(nom));
}

QString EcranTicket::couleur(const char *nom) const
{
    // The character before "color" must be a space, a semicolon or the start, which keeps
    // "background-color" out: "background-color: #FFFFFF; color: #D32F2F" gives "#d32f2f". A sheet
    // without such a colour gives an empty string, as a missing label does.
    static const QRegularExpression couleur(QStringLiteral("(?:^|[; ])color: *(#[0-9a-fA-F]{6})"));
    auto *label = ticket()->findChild<QLabel *>(QLatin1StringView(nom));
    return label ? couleur.match(label->styleSheet()).captured(1).toLower() : QString();
}

VenteLocale EcranTicket::lireVente(const QString &uuid)
{
    return db().ventesLocales().trouver(uuid).value();
}
