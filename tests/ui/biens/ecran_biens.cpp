#include "tests/ui/biens/ecran_biens.h"

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "gestion/droits.h"
#include "src/widgets/champ_texte.h"
#include "src/widgets/navigation_globale.h"
#include "tests/support/devises_essai.h"
#include "ui/biens/biens_de.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

const QStringList EcranBiens::tousLesDroits = {droits::immobilier_biens_view, droits::immobilier_biens_manage,
                                               droits::immobilier_biens_supprimer, droits::immobilier_locations_manage};

EcranBiens::EcranBiens(const QStringList &droits)
{
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
    db().insererOuMettreAJour(db().devisesLocales(), xof);
    db().insererOuMettreAJour(db().devisesLocales(), eur);
    baseEn("XOF");
}

BiensService &EcranBiens::service()
{
    return biensDe(banc.controleur());
}

void EcranBiens::baseEn(const char *code)
{
    db().mettreAJour(db().societesLocales(),
                     SocietesLocalesCompanion{.nom = QStringLiteral("Immo Awa"), .deviseBase = QString::fromUtf8(code)},
                     Condition{QStringLiteral("1"), {}});
}

void EcranBiens::bien(const char *uuid, const char *nom, BiensLocauxCompanion autres)
{
    db().inserer(db().biensLocaux(),
                 BiensLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
}

void EcranBiens::proprietaire(const char *uuid, const char *nom)
{
    db().inserer(db().proprietairesLocaux(),
                 ProprietairesLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom)));
}

void EcranBiens::location(const char *uuid, const char *bienUuid)
{
    db().inserer(db().locationsBiensLocales(),
                 LocationsBiensLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(bienUuid),
                                                        QStringLiteral("c-1"), QStringLiteral("2026-01-01"), 50000));
}

std::vector<BienLocal> EcranBiens::biens()
{
    return db().selectionner(db().biensLocaux());
}

void EcranBiens::empiler(QWidget *page)
{
    if (!sommet())
        afficher(new QWidget);
    NavigationGlobale::empiler(page);
    corps();
}

QWidget *EcranBiens::corps()
{
    BancSession::attendreQue([this] {
        return trouver<QWidget>(QStringLiteral("corps")) || trouver<QWidget>(QStringLiteral("formulaire"))
               || trouver<QLabel>(QStringLiteral("ecranVide"));
    });
    return sommet();
}

QString EcranBiens::texte(const char *nom) const
{
    auto *label = trouver<QLabel>(QString::fromUtf8(nom));
    return label ? label->text() : QString();
}

ChampTexte *EcranBiens::champ(const char *nom) const
{
    return trouver<ChampTexte>(QString::fromUtf8(nom));
}

void EcranBiens::remplacer(ChampTexte *champ, const QString &texte)
{
    ASSERT_NE(champ, nullptr);
    QLineEdit *ligne = champ->champ();
    // As typed, accents included, which key events cannot carry.
    ligne->selectAll();
    ligne->insert(texte);
}

std::vector<std::pair<QString, std::string>> EcranBiens::envois()
{
    std::vector<std::pair<QString, std::string>> resultat;
    for (const OutboxOp &operation : operations())
        resultat.emplace_back(operation.type(), operation.payload().toStdString());
    return resultat;
}
