/*
 * Reads reference-list pages and drives their dialogs through real mouse and key events, so tests
 * go through the same widgets a user does. Row readers start from the page on top. Dialog helpers
 * look under the window, since a dialog is sought there by its object name. After a press, the
 * code waits for a visible result and delivers posted events before the test goes on to read rows,
 * the snack or the outbox.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "tests/support/attendre_que.h"

#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/ligne_compte.h"
#include "data/tables/outbox.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

// The session starts with these rights, so a test of a refusal has to take them away after
// construction.
EcranReferentiels::EcranReferentiels()
    : EcranGestion({droits::tva_create, droits::tva_edit, droits::tva_delete,
                    droits::ventes_moyen_paiement, droits::societe_edit})
{
}

std::vector<LigneCompte *> EcranReferentiels::lignes() const
{
    // The order is that of the widget tree, with no sort by position, and hidden rows are returned
    // too.
    const auto trouvees = sommet()->findChildren<LigneCompte *>(QStringLiteral("ligne"));
    return {trouvees.begin(), trouvees.end()};
}

QString EcranReferentiels::titre(LigneCompte *ligne)
{
    return ligne->titre()->text();
}

QString EcranReferentiels::sousTitre(LigneCompte *ligne)
{
    return ligne->sousTitre()->isHidden() ? QString() : ligne->sousTitre()->text();
}

bool EcranReferentiels::barre(LigneCompte *ligne)
{
    // A font set by a style sheet is applied on polishing; read earlier, font() could miss the
    // strike-out.
    ligne->titre()->ensurePolished();
    return ligne->titre()->font().strikeOut();
}

bool EcranReferentiels::enAttente(LigneCompte *ligne)
{
    return ligne->findChild<QWidget *>(QStringLiteral("pastilleAttente")) != nullptr;
}

void EcranReferentiels::cliquer(QWidget *controle)
{
    // A failed assertion leaves only this function: the caller carries on, so callers check their
    // own pointers first.
    ASSERT_NE(controle, nullptr);
    ASSERT_TRUE(attendreCliquable(controle));
    QTest::mouseClick(controle, Qt::LeftButton);
}

QDialog *EcranReferentiels::dialogue(const char *nom) const
{
    // A dialog closed earlier may still wait for its deletion: the shown one counts.
    const auto visible = [&]() -> QDialog * {
        for (QDialog *trouve : fenetre.findChildren<QDialog *>(QLatin1StringView(nom))) {
            if (trouve->isVisible())
                return trouve;
        }
        return nullptr;
    };
    // The lookup runs again after the wait, so a wait that runs out gives null.
    BancSession::attendreQue([&] { return visible() != nullptr; });
    return visible();
}

QLineEdit *EcranReferentiels::zone(QDialog *dialogue, const char *nom)
{
    // The name belongs to the composite field, and the line edit sits inside it. The field must
    // exist, as the first result is used directly.
    return dialogue->findChild<QWidget *>(QLatin1StringView(nom))->findChild<QLineEdit *>();
}

QString EcranReferentiels::champ(QDialog *dialogue, const char *nom)
{
    return zone(dialogue, nom)->text();
}

void EcranReferentiels::saisir(QDialog *dialogue, const char *nom, const QString &texte)
{
    retaper(zone(dialogue, nom), texte);
}

ChampTexte *EcranReferentiels::champ(const char *nom) const
{
    return trouver<ChampTexte>(QString::fromUtf8(nom));
}

void EcranReferentiels::retaper(QLineEdit *ligne, const QString &texte)
{
    // Key events respect a read-only field and emit textEdited, which setText would not. An empty
    // texte leaves the field cleared.
    ligne->selectAll();
    QTest::keyClick(ligne, Qt::Key_Backspace);
    QTest::keyClicks(ligne, texte);
}

void EcranReferentiels::presser(QDialog *dialogue, const char *bouton)
{
    cliquer(dialogue->findChild<QPushButton *>(QLatin1StringView(bouton)));
    // A refused entry keeps the dialog open and says why on the page's
    // window or under the faulty field.
    QWidget *fenetre = dialogue->parentWidget() ? dialogue->parentWidget()->window() : nullptr;
    const auto champRefuse = [dialogue] {
        const auto champs = dialogue->findChildren<ChampTexte *>();
        return std::any_of(champs.begin(), champs.end(), [](const ChampTexte *champ) { return champ->erreur().has_value(); });
    };
    // Any one of three outcomes ends the wait: the dialog closed, a snack on the window, or a
    // field showing its error.
    BancSession::attendreQue([&] {
        return !dialogue->isVisible()
               || (fenetre && fenetre->findChild<QLabel *>(QStringLiteral("snack"), Qt::FindDirectChildrenOnly))
               || champRefuse();
    });
    // A flow awaiting the dialog takes its answer through a queued call (a
    // coroutine resumed from the event loop): delivered here, then what it
    // put on the page shows.
    QCoreApplication::sendPostedEvents();
    if (fenetre)
        attendreAffichage(*fenetre);
}

void EcranReferentiels::repondre(bool confirmer)
{
    QDialog *confirmation = dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    // The guard turns null when the dialog is destroyed, which a plain pointer could not tell.
    const QPointer<QDialog> garde(confirmation);
    presser(confirmation, confirmer ? "confirmer" : "annuler");
    // The flow takes the answer on a later turn of the event loop, then lets the dialog go.
    BancSession::attendreQue([&] { return garde.isNull(); });
    // The page is read only after the dialog is gone and the window has caught up.
    attendreAffichage(fenetre);
}

std::vector<nlohmann::ordered_json> EcranReferentiels::payloads()
{
    std::vector<nlohmann::ordered_json> resultat;
    for (const OutboxOp &operation : operations())
        resultat.push_back(payload(operation));
    return resultat;
}

QString EcranReferentiels::texteSnack() const
{
    QLabel *bar = snack();
    return bar ? bar->text() : QString();
}

bool EcranReferentiels::snackRouge() const
{
    QLabel *bar = snack();
    // Without a snack the answer is false, so a false result alone does not prove that a neutral
    // message was shown.
    return bar && bar->property("role").toString() == QStringLiteral("erreur");
}
