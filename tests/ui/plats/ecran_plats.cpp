/*
 * Seeds a session with rights and a small catalogue, then reads back what a page did from two
 * sides: its widgets, found by object name, and the local tables and outbox. The constructor
 * writes rights and catalogue before a page exists, so a page pushed through empiler finds both.
 * The helpers that start from sommet() need a page on top, and they read the widgets as they are
 * at that moment, without waiting.
 */
#include "tests/ui/plats/ecran_plats.h"

#include "data/tables/outbox.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigation_globale.h"
#include "tests/support/attendre_que.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QStringList EcranPlats::tousLesDroits = {droits::plats_view,   droits::plats_create, droits::plats_edit,
                                               droits::menus_view,   droits::menus_create, droits::menus_edit,
                                               droits::menus_delete, droits::products_create, droits::products_edit};

EcranPlats::EcranPlats(const QStringList &droits)
{
    // Rights already stored go first, so that those passed in do not add to them.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
    baseEnXof();
    produit("plat", "Thiéboudienne", "Plat", {.prixAchatMineur = 750, .prixVenteMineur = 3000});
    produit("plat-2", "Yassa", "Plat", {.prixVenteMineur = 2500});
    produit("menu", "Menu midi", "Menu", {.prixVenteMineur = 4000});
    produit("riz", "Riz", "composant", {.unite = QStringLiteral("kg"), .prixAchatMineur = 1000});
    produit("huile", "Huile", "composant", {.unite = QStringLiteral("L"), .prixAchatMineur = 333});
    produit("sel", "Sel", "composant", {.prixAchatMineur = 500});
    produit("coca", "Coca", "Simple", {.prixAchatMineur = 400});
    // Quantities are thousandths of the component's unit: 250 of rice at 1 000 a kilo makes 250,
    // 1500 of oil at 333 a litre makes 499,5. The sum, 749,5, rounds to the 750 stored as the
    // dish's purchase price.
    ligne("c-1", "plat", "riz", 250);
    ligne("c-2", "plat", "huile", 1500);
}

void EcranPlats::produit(const char *uuid, const char *libelle, const char *type, ProduitsLocauxCompanion autres)
{
    // Replaces whatever type autres carries, before it is moved into the row.
    autres.typeProduit = QString::fromUtf8(type);
    db().inserer(db().produitsLocaux(),
                 ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), std::move(autres)));
}

void EcranPlats::ligne(const char *uuid, const char *parent, const char *enfant, qint64 quantiteMilli)
{
    db().inserer(db().compositionsLocales(),
                 CompositionsLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(parent),
                                                      QString::fromUtf8(enfant), quantiteMilli));
}

ProduitLocal EcranPlats::stocke(const char *uuid)
{
    // The product must exist, as the result is dereferenced at once.
    return *db().produitsLocaux().trouver(QString::fromUtf8(uuid));
}

QStringList EcranPlats::composition(const char *parent)
{
    const auto &compositions = db().compositionsLocales();
    QStringList resultat;
    // Sorted by rowid, since SQL promises no order without a sort; "plat" gives "riz 250", then
    // "huile 1500".
    for (const CompositionLocale &ligne :
         db().selectionner(compositions, {.condition = compositions.parentUuid().egal(QString::fromUtf8(parent)),
                                          .ordre = {{QStringLiteral("rowid")}}}))
        resultat << ligne.enfantUuid() + QLatin1Char(' ') + QString::number(ligne.quantiteMilli());
    return resultat;
}

void EcranPlats::empiler(QWidget *page)
{
    if (!sommet())
        afficher(new QWidget);
    NavigationGlobale::empiler(page);
    BancSession::attendreQue([this] {
        return trouver<QWidget>(QStringLiteral("corps")) || trouver<QLabel>(QStringLiteral("ecranVide"))
               || !lignes().empty();
    });
}

QString EcranPlats::titrePage() const
{
    return sommet()->findChild<QWidget *>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text();
}

QString EcranPlats::texte(const char *nom) const
{
    auto *label = trouver<QLabel>(QString::fromUtf8(nom));
    // A missing label and an empty one both read as an empty text.
    return label ? label->text() : QString();
}

QPushButton *EcranPlats::bouton(const char *nom) const
{
    return trouver<QPushButton>(QString::fromUtf8(nom));
}

bool EcranPlats::montre(const char *nom) const
{
    auto *controle = trouver<QWidget>(QString::fromUtf8(nom));
    // isHidden looks at the control's own state: one inside a hidden parent can still count as
    // shown.
    return controle && !controle->isHidden();
}

QStringList EcranPlats::libelles() const
{
    QStringList resultat;
    for (QWidget *carte : sommet()->findChildren<QWidget *>(QStringLiteral("ligne")))
        resultat << carte->findChild<QLabel *>(QStringLiteral("libelle"))->text();
    return resultat;
}

std::vector<QLineEdit *> EcranPlats::quantites() const
{
    std::vector<QLineEdit *> resultat;
    // Walks the cards as libelles() does, so the same index means the same line in both.
    for (QWidget *carte : sommet()->findChildren<QWidget *>(QStringLiteral("ligne")))
        resultat.push_back(carte->findChild<ChampTexte *>(QStringLiteral("quantite"))->champ());
    return resultat;
}

QStringList EcranPlats::types()
{
    QStringList resultat;
    for (const OutboxOp &operation : operations())
        resultat << operation.type();
    return resultat;
}
