/*
 * Drives the two cash-journal pages for the tests: the constructor completes the sales history, an
 * opening method puts a page on top, and attendreChargement should succeed before anything is
 * read. The lookups search by object name in whichever page is on top at the time of the call, so
 * the same ones serve both pages.
 */
#include "tests/ui/caisse_brouillard/ecran_brouillard.h"
#include "gestion/droits.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "ui/caisse/brouillard_caisse_page.h"
#include "ui/caisse/entree_journee.h"
#include "ui/caisse/journees_vente_page.h"
#include "ui/commun/ligne_compte.h"
#include "socle/theme/orvantis_theme.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

EcranBrouillard::EcranBrouillard()
    : EcranGestion({droits::reports_ventes})
{
    donnees.historiqueComplet();
}

void EcranBrouillard::ouvrirJournees()
{
    afficher(new JourneesVentePage(banc.controleur()));
}

void EcranBrouillard::ouvrirBrouillard(const std::optional<QString> &sessionUuid)
{
    afficher(new BrouillardCaissePage(banc.controleur(), sessionUuid));
}

bool EcranBrouillard::attendreChargement()
{
    // A page without an indicator counts as loaded, like one whose indicator is hidden; the page
    // itself must be visible too.
    return BancSession::attendreQue([this] {
        const QWidget *attente = trouver<QWidget>(QStringLiteral("chargement"));
        return sommet()->isVisible() && (!attente || !attente->isVisible());
    });
}

std::vector<EntreeJournee *> EcranBrouillard::journees() const
{
    std::vector<EntreeJournee *> entrees;
    // A widget of that name but of another class enters the list as null, so the size still counts
    // it.
    for (QWidget *entree : sommet()->findChildren<QWidget *>(QStringLiteral("journee")))
        entrees.push_back(dynamic_cast<EntreeJournee *>(entree));
    return entrees;
}

std::vector<LigneCompte *> EcranBrouillard::lignes(const char *nom) const
{
    std::vector<LigneCompte *> resultat;
    for (QWidget *ligne : sommet()->findChildren<QWidget *>(QLatin1StringView(nom)))
        resultat.push_back(dynamic_cast<LigneCompte *>(ligne));
    return resultat;
}

QLabel *EcranBrouillard::texte(const char *nom) const
{
    return texte(sommet(), nom);
}

QLabel *EcranBrouillard::texte(QWidget *dans, const char *nom)
{
    // isHidden reads the label's own flag, so a label inside a collapsed parent is still returned.
    for (QLabel *label : dans->findChildren<QLabel *>(QLatin1StringView(nom))) {
        if (!label->isHidden())
            return label;
    }
    return nullptr;
}

bool EcranBrouillard::rouge(QLabel *label)
{
    // A style sheet may set the colour only on polish, so the palette is read after it.
    label->ensurePolished();
    return label->palette().color(label->foregroundRole()) == QColor(couleurs::rouge);
}

bool EcranBrouillard::gras(QLabel *label)
{
    label->ensurePolished();
    return label->font().bold();
}

bool EcranBrouillard::memeImage(const QPixmap &a, const QPixmap &b)
{
    return a.toImage() == b.toImage();
}

void EcranBrouillard::cliquer(QWidget *widget)
{
    // A failed assertion leaves this helper only; the calling test goes on.
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(attendreCliquable(widget));
    QTest::mouseClick(widget, Qt::LeftButton);
}
