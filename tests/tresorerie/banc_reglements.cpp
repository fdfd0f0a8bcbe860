/*
 * Prepares a company database for tests of payments and expenses, then reads back what the
 * services queued. The seeding methods put debts, delivery notes and payment means in place, a
 * test calls paiements or depenses, and the derniere methods or contenu show the effect. Both
 * services draw from one uuid counter, so their calls share a single numbering.
 */
#include "tests/tresorerie/banc_reglements.h"

#include "gestion/droits.h"
#include "tests/support/contenu_tables.h"
#include "tests/support/devises_essai.h"
#include "tests/tresorerie/pieces_essai.h"

BancReglements::BancReglements()
{
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                  {.deviseBase = QStringLiteral("XOF")}));
    accorder({droits::ventes_encaisser_credit, droits::tresorerie_payer_dettes, droits::depenses_create,
              droits::depenses_categories});
    // Insertion order differs from ordre on purpose of the data: sorted by ordre, the active means
    // come out as credit, especes, mobile.
    mode(QStringLiteral("mobile"), true, 2);
    mode(QStringLiteral("especes"), true, 1);
    mode(QStringLiteral("cheque"), false, 3);
    mode(QStringLiteral("credit"), true, 0);
}

// Adds to the rights already held, including those from the constructor. To test a narrower set,
// call retirerTousLesDroits first.
void BancReglements::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancReglements::retirerTousLesDroits()
{
    base.supprimerTout(base.droitsLocaux());
}

// Needs the company row: after sansSociete the condition matches nothing and no currency is set.
void BancReglements::baseEnEuros()
{
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

void BancReglements::sansSociete()
{
    base.supprimerTout(base.societesLocales());
}

void BancReglements::mode(const QString &code, bool actif, qint64 ordre)
{
    base.inserer(base.moyensPaiementLocaux(),
                 MoyensPaiementLocauxCompanion::insert(code, QStringLiteral("Moyen ") + code,
                                                       {.actif = actif, .ordre = ordre}));
}

void BancReglements::creance(const QString &uuid, qint64 montant, qint64 regle, const QString &client)
{
    creanceEssai(base, uuid, client, montant, regle, QStringLiteral("2024-03-01T09:30:00"));
}

// The note's number derives from its uuid, so "b1" gets "BL-b1" and distinct uuids give distinct
// numbers.
void BancReglements::bon(const QString &uuid, const QString &statut, qint64 ttc, qint64 paye, const QString &fournisseur)
{
    bonEssai(base,
             {.uuid = uuid, .numbl = QStringLiteral("BL-") + uuid, .fournisseurUuid = fournisseur, .statut = statut},
             ttc, paye);
}

QString BancReglements::type(const QString &libelle)
{
    return typeDepenseEssai(base, libelle);
}

OutboxOp BancReglements::derniere()
{
    const std::vector<OutboxOp> toutes = operations();
    // back() on an empty vector is undefined behaviour, so an empty outbox raises an exception
    // that fails the test with a clear message.
    if (toutes.empty())
        throw std::runtime_error("aucune operation en file");
    return toutes.back();
}

BancReglements::Json BancReglements::dernierPayload()
{
    return Json::parse(derniere().payload().toStdString());
}

// Call it only when the last operation carries cancellation data: without it the text to parse is
// empty and parse throws.
BancReglements::Json BancReglements::derniereAnnulation()
{
    return Json::parse(derniere().annulation().value_or(QString()).toStdString());
}

// Meant for comparing two snapshots taken around an action. The outbox enters as a count only, so
// a change of state in a queued row does not show.
std::string BancReglements::contenu()
{
    return contenuTables(base, base.creancesClientsLocales(), base.paiementsClientsLocaux(),
                         base.bonsLivraisonLocaux(), base.paiementsFournisseursLocaux(), base.typesDepenseLocaux(),
                         base.depensesLocales())
           + "outbox: " + std::to_string(operations().size());
}
