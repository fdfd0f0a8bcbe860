/*
 * Prepares a session in XOF with known payment means and rights, writes business rows straight
 * into the local database and reads back the labels and rows of the page on top. Rows written this
 * way go through no service, unlike those a page saves. A test normally adds its rows, shows the
 * page, calls attendreChargement and then reads the texts.
 */
#include "tests/ui/tresorerie/ecran_reglements.h"

#include "gestion/droits.h"
#include "socle/widgets/page_chargee.h"
#include "tests/tresorerie/pieces_essai.h"

#include <QLabel>

EcranReglements::EcranReglements()
{
    baseEnXof();
    accorder({droits::ventes_encaisser_credit, droits::tresorerie_payer_dettes, droits::depenses_create,
              droits::depenses_categories, droits::depenses_view});
    // The means already in the table are removed, so that tests depend on the three below and
    // nothing else.
    db().supprimerTout(db().moyensPaiementLocaux());
    // The three means are inserted with ordre 2, 1 and 0, so a page that follows insertion order
    // instead of ordre shows them the wrong way round.
    db().inserer(db().moyensPaiementLocaux(),
                 MoyensPaiementLocauxCompanion::insert(QStringLiteral("mobile"), QStringLiteral("Mobile money"), {.ordre = 2}));
    db().inserer(db().moyensPaiementLocaux(),
                 MoyensPaiementLocauxCompanion::insert(QStringLiteral("especes"), QStringLiteral("Espèces"), {.ordre = 1}));
    db().inserer(db().moyensPaiementLocaux(),
                 MoyensPaiementLocauxCompanion::insert(QStringLiteral("credit"), QStringLiteral("Crédit"), {.ordre = 0}));
}

bool EcranReglements::attendreChargement()
{
    return BancSession::attendreQue([this] {
        // The cast gives null when the page on top is not a PageChargee. The condition then stays
        // false and the wait ends in failure rather than in a crash.
        const auto *page = dynamic_cast<const PageChargee *>(sommet());
        return page && page->isVisible() && page->estChargee();
    });
}

void EcranReglements::client(const QString &uuid, const QString &nom)
{
    db().inserer(db().clientsLocaux(), ClientsLocauxCompanion::insert(uuid, nom));
}

void EcranReglements::fournisseur(const QString &uuid, const QString &nom)
{
    db().inserer(db().fournisseursLocaux(), FournisseursLocauxCompanion::insert(uuid, nom));
}

void EcranReglements::creance(const QString &uuid, const QString &client, qint64 montant, qint64 regle,
                              const QString &dateVente)
{
    creanceEssai(db(), uuid, client, montant, regle, dateVente);
}

void EcranReglements::bon(const QString &uuid, const QString &fournisseur, const QString &statut, qint64 ttc,
                          qint64 paye, const QString &dateValidation)
{
    bonEssai(db(),
             {.uuid = uuid,
              .codeBl = QStringLiteral("BL"),
              .numbl = QStringLiteral("N-") + uuid,
              .fournisseurUuid = fournisseur,
              .statut = statut,
              .dateValidation = dateValidation},
             ttc, paye);
}

// Returns the identifier of the new category, which is what depense expects as its type.
QString EcranReglements::type(const QString &libelle)
{
    return typeDepenseEssai(db(), libelle);
}

void EcranReglements::depense(const QString &uuid, const QString &type, qint64 montant, const QString &jour,
                              const std::optional<QString> &numero, const std::optional<QString> &mode)
{
    db().inserer(db().depensesLocales(),
                 DepensesLocalesCompanion::insert(uuid, type, montant, jour, {.numero = numero, .modePaiement = mode}));
}

QString EcranReglements::texte(QWidget *dans, const char *nom)
{
    auto *label = dans->findChild<QLabel *>(QLatin1StringView(nom));
    return label ? label->text() : QString();
}

QStringList EcranReglements::textes(const char *nom) const
{
    QStringList resultat;
    for (QLabel *label : sommet()->findChildren<QLabel *>(QLatin1StringView(nom)))
        if (!label->isHidden())
            resultat << label->text();
    return resultat;
}

std::vector<LigneCompte *> EcranReglements::lignesNommees(const char *nom) const
{
    // The pointers still belong to the page: they must be fetched again once it has rebuilt its
    // rows.
    const auto trouvees = sommet()->findChildren<LigneCompte *>(QLatin1StringView(nom));
    return {trouvees.begin(), trouvees.end()};
}
