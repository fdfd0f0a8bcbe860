/*
 * Drives the list that follows maintenance, spending and visits on properties, and the form that
 * adds to it, through the widgets over a local database. EcranSuivi extends the contract screen
 * with direct row inserts, line lookup by uuid and access to a line's action menu. A test fills
 * the table or calls the service, opens a page on the bench's controller, acts on widgets found by
 * object name, then checks the labels, the stored status or the queued payloads. Changes that come
 * after an action are mostly awaited with attendreQue, because they need not be there when the
 * click returns. Each screen starts from its own data, so the same uuids can be used again from
 * one test or case to the next.
 */
#include "tests/ui/biens/ecran_contrats.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/bien_detail_page.h"
#include "ui/biens/intervention_form_page.h"
#include "ui/biens/suivi_biens_page.h"
#include "ui/commun/ligne_compte.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// U+202F, the narrow no-break space that separates thousands in the amounts the pages print.
const QString espace = QString(QChar(0x202F));

QString fcfa(const char *chiffres)
{
    return QString::fromUtf8(chiffres).replace(QLatin1Char(' '), espace) + QStringLiteral("\u202FF CFA");
}

// Screen for the follow-up tests. Rows written by ligne() go into the same local database that the
// pages read and that statut() queries.
struct EcranSuivi : EcranContrats
{
    // The default rights allow viewing, managing and deleting; the menu test passes narrower lists
    // to see which entries disappear.
    explicit EcranSuivi(const QStringList &droits = {droits::immobilier_biens_view, droits::immobilier_biens_manage,
                                                     droits::immobilier_biens_supprimer})
        : EcranContrats(droits)
    {
    }

    // Writes the row without going through the service, so a test can store a genre, a date or a
    // property reference that matches nothing, such as "autre", "mars" or "b-gone". A contact of
    // nullopt stores none.
    void ligne(const char *uuid, const char *bien, const char *genre, const char *statut, qint64 montant,
               const char *date, const char *titre, std::optional<QString> contact = std::nullopt)
    {
        db().inserer(db().interventionsBiensLocales(),
                     InterventionsBiensLocalesCompanion::insert(
                         QString::fromUtf8(uuid), QString::fromUtf8(bien), QString::fromUtf8(genre),
                         QString::fromUtf8(titre), QString::fromUtf8(date), QString::fromUtf8(statut),
                         {.montantMineur = montant, .contactNom = contact}));
    }
    // The list's rows, the total line left out.
    std::vector<LigneCompte *> suivis() const { return lignes(); }
    // Gives the visible menu labels in menu order. A line without the "actions" button yields an
    // empty list, so a row with nothing permitted compares equal to {}.
    static QStringList actions(LigneCompte *ligne)
    {
        auto *bouton = controle<QToolButton>(ligne, "actions");
        QStringList libelles;
        if (bouton) {
            for (QAction *action : bouton->menu()->actions())
                libelles << action->text();
        }
        return libelles;
    }
    // Finds the action by its object name, such as "statut-terminee", not by the label that
    // actions() returns, and fires it without opening the menu. The line, its button and the named
    // action must exist, since the pointers are followed directly.
    static void declencher(LigneCompte *ligne, const QString &nom)
    {
        controle<QToolButton>(ligne, "actions")->menu()->findChild<QAction *>(nom)->trigger();
    }
    // Searches only the lines now on screen, so a row hidden by a filter gives nullptr. The tests
    // call it again before each action instead of keeping the pointer.
    LigneCompte *ligneDe(const char *uuid) const
    {
        for (LigneCompte *ligne : lignes()) {
            if (ligne->property("uuid").toString() == QString::fromUtf8(uuid))
                return ligne;
        }
        return nullptr;
    }
    // Reads the table rather than the label, which shows that a change was really stored. The row
    // must exist, as front() is taken on the result.
    QString statut(const char *uuid)
    {
        const auto &t = db().interventionsBiensLocales();
        return db().selectionner(t, {.condition = t.uuid().egal(QString::fromUtf8(uuid))}).front().statut();
    }
};

} // namespace

TEST(SuiviBiensPage, leFiltreParGenreGardeLesLignesEtLeTotalSansLesAnnulees)
{
    EcranSuivi ecran;
    ecran.bien("b-1", "Villa Cocody");
    ecran.ligne("i-1", "b-1", "maintenance", "ouverte", 150000, "2026-03-01", "Fuite", QStringLiteral("Plombier Koffi"));
    ecran.ligne("i-2", "b-1", "visite", "planifiee", 0, "2026-03-10", "Visite M. Zaveko");
    // No property "b-gone" is inserted, and the row is cancelled: it tests both the fallback name
    // and the exclusion from the total.
    ecran.ligne("i-3", "b-gone", "maintenance", "annulee", 90000, "2026-02-01", "Peinture");
    ecran.ligne("i-4", "b-1", "visite", "effectuee", 5000, "mars", "Visite Mme Aka");
    ecran.ouvrirListe(new SuiviBiensPage(ecran.banc.controleur()));
    // 150 000 + 0 + 5 000 = 155 000. The cancelled 90 000 is left out, although its row is still
    // listed below.
    EXPECT_EQ(ecran.texte("total"), QStringLiteral("Total des coûts et dépenses : ") + fcfa("155 000"));
    auto lignes = ecran.suivis();
    ASSERT_EQ(lignes.size(), 4u);
    // Latest first; a date that reads as none shows as stored.
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("Visite Mme Aka"));
    // "mars" cannot be turned into dd/MM/yyyy, so it appears unchanged. Compared as text it also
    // comes after anything starting with a digit, which agrees with its first place in a
    // latest-first list.
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("Villa Cocody  -  mars  -  Effectuée  -  ") + fcfa("5 000"));
    EXPECT_EQ(EcranReferentiels::sousTitre(ecran.ligneDe("i-1")),
              QStringLiteral("Villa Cocody  -  01/03/2026  -  Ouverte  -  ") + fcfa("150 000") + QStringLiteral("  -  Plombier Koffi"));
    // With no property row to name, the subtitle falls back to "Bien". A cancelled line keeps its
    // own amount even though the total ignores it.
    EXPECT_EQ(EcranReferentiels::sousTitre(ecran.ligneDe("i-3")), QStringLiteral("Bien  -  01/02/2026  -  Annulée  -  ") + fcfa("90 000"));

    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("filtre-visite")));
    EXPECT_TRUE(attendreQue([&] { return ecran.suivis().size() == 2; }, "les visites"));
    // The total follows the filter: the two visits cost 0 and 5 000.
    EXPECT_EQ(ecran.texte("total"), QStringLiteral("Total des coûts et dépenses : ") + fcfa("5 000"));
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("filtre-depense")));
    // None of the four rows is an expense, so the filter leaves the empty-list message, which is
    // the same text whatever the filter.
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("ecranVide") == QStringLiteral("Aucune intervention. Ajoutez une maintenance, une dépense ou une visite."); },
                            "aucune dépense"));
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("filtre-tout")));
    EXPECT_TRUE(attendreQue([&] { return ecran.suivis().size() == 4; }, "tout"));

    // One property's follow-up, from its page.
    ecran.empiler(new BienDetailPage(ecran.banc.controleur(), QStringLiteral("b-1")));
    ecran.appuyer("suivi");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<SuiviBiensPage>() != nullptr; }, "le suivi du bien"));
    // Having the page on top does not prove that its rows are loaded, hence a second wait before
    // counting.
    ecran.attendreListe();
    // Three of the four rows belong to b-1; i-3 refers to b-gone and is left out.
    EXPECT_EQ(ecran.suivis().size(), 3u);
}

TEST(SuiviBiensPage, leMenuDUneLigneSuitSonGenreSonStatutEtLesDroits)
{
    // One row of the given genre and status, the rights of the user, and the exact menu expected,
    // order included.
    struct Cas
    {
        const char *nom;
        const char *genre;
        const char *statut;
        QStringList droits;
        QStringList attendues;
    };
    const QStringList tous = {droits::immobilier_biens_manage, droits::immobilier_biens_supprimer};
    // The "Marquer" entries need the manage right and "Supprimer" the delete right, independently.
    // Only the steps still ahead are offered: an open maintenance can go to three statuses, one in
    // progress to two. A closed maintenance, an expense and an unknown genre have no next status,
    // so deletion alone remains.
    const Cas cas[] = {
        {"maintenance ouverte", "maintenance", "ouverte", tous,
         {"Marquer : En cours", "Marquer : Terminée", "Marquer : Annulée", "Supprimer"}},
        {"maintenance en cours", "maintenance", "en_cours", tous, {"Marquer : Terminée", "Marquer : Annulée", "Supprimer"}},
        {"visite planifiée", "visite", "planifiee", tous, {"Marquer : Effectuée", "Marquer : Annulée", "Supprimer"}},
        {"dépense", "depense", "enregistree", tous, {"Supprimer"}},
        {"close", "maintenance", "terminee", tous, {"Supprimer"}},
        {"genre inconnu", "autre", "ouverte", tous, {"Supprimer"}},
        {"dépense sans suppression", "depense", "enregistree", {droits::immobilier_biens_manage}, {}},
        {"gestion seule", "visite", "planifiee", {droits::immobilier_biens_manage},
         {"Marquer : Effectuée", "Marquer : Annulée"}},
        {"suppression seule", "visite", "planifiee", {droits::immobilier_biens_supprimer}, {"Supprimer"}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranSuivi ecran(c.droits);
        ecran.ligne("i-1", "b-1", c.genre, c.statut, 0, "2026-03-01", "Ligne");
        ecran.ouvrirListe(new SuiviBiensPage(ecran.banc.controleur()));
        // An assertion rather than an expectation, because the next line indexes element 0.
        ASSERT_EQ(ecran.suivis().size(), 1u);
        EXPECT_EQ(EcranSuivi::actions(ecran.suivis()[0]), c.attendues);
    }
}

TEST(SuiviBiensPage, terminerUneMaintenanceDemandeSonCoutFinal)
{
    EcranSuivi ecran;
    ecran.bien("b-1", "Villa Cocody");
    // These rows are created by the service, which returns the generated uuid. This one has a
    // planned cost of 150 000, the next one has none, which gives the two starting states of the
    // cost dialog.
    const QString prevue = ecran.service().creerIntervention(
        {.bienUuid = QStringLiteral("b-1"), .genre = QStringLiteral("maintenance"), .titre = QStringLiteral("Toiture"),
         .montantMineur = 150000, .date = ecran.aujourdhui()});
    const QString sansCout = ecran.service().creerIntervention(
        {.bienUuid = QStringLiteral("b-1"), .genre = QStringLiteral("maintenance"), .titre = QStringLiteral("Serrure"),
         .date = ecran.aujourdhui().addDays(-1)});
    ecran.ouvrirListe(new SuiviBiensPage(ecran.banc.controleur()));
    const auto ligne = [&](const QString &uuid) { return ecran.ligneDe(uuid.toUtf8().constData()); };
    // Answers the final cost dialog and returns the amount it proposed, read before anything is
    // typed over it. A text is entered and confirmed; nullopt presses cancel. It is distinct from
    // ecran.repondre, used further down for the deletion.
    const auto repondre = [&](const std::optional<QString> &texte) {
        QDialog *dialogue = nullptr;
        // ASSERT_TRUE expands to a plain return, which a lambda returning QString cannot contain,
        // so it sits in an inner void lambda. A failure leaves only that inner lambda, hence the
        // null check that follows.
        [&] { ASSERT_TRUE(attendreQue([&] { return (dialogue = ecran.dialogue("saisieCout")) != nullptr; }, "le coût")); }();
        if (!dialogue)
            return QString();
        const QString propose = EcranReferentiels::champ(dialogue, "champ");
        if (texte) {
            EcranReferentiels::saisir(dialogue, "champ", *texte);
            EcranReferentiels::presser(dialogue, "confirmer");
        } else {
            EcranReferentiels::presser(dialogue, "annuler");
        }
        return propose;
    };

    EcranSuivi::declencher(ligne(prevue), QStringLiteral("statut-terminee"));
    // The planned cost is proposed as bare digits. Cancelling must leave the maintenance open,
    // since the same action is triggered again just after.
    EXPECT_EQ(repondre(std::nullopt), QStringLiteral("150000"));
    // Unreadable: the dialog stays, the amount is typed again.
    EcranSuivi::declencher(ligne(prevue), QStringLiteral("statut-terminee"));
    repondre(QStringLiteral("douze"));
    EXPECT_EQ(ecran.statut(prevue.toUtf8().constData()), QStringLiteral("ouverte"));
    // No new trigger is needed: the refused dialog is still open and repondre finds it again. The
    // space in "175 000" is accepted.
    repondre(QStringLiteral("175 000"));
    EXPECT_TRUE(attendreQue([&] { return ecran.statut(prevue.toUtf8().constData()) == QStringLiteral("terminee"); }, "terminée"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Terminée"));
    // The final cost replaces the planned 150 000 in the last queued payload.
    EXPECT_EQ(ecran.payloads().back()["montant"], 175000.0);

    EcranSuivi::declencher(ligne(sansCout), QStringLiteral("statut-terminee"));
    // Without a planned cost the field starts empty, and a blank answer is valid: the maintenance
    // is closed with a cost of 0, as the payload shows.
    EXPECT_EQ(repondre(QStringLiteral(" ")), QString());
    EXPECT_TRUE(attendreQue([&] { return ecran.statut(sansCout.toUtf8().constData()) == QStringLiteral("terminee"); }, "terminée"));
    EXPECT_EQ(ecran.payloads().back()["montant"], 0.0);

    EcranSuivi::declencher(ligne(sansCout), QStringLiteral("supprimer"));
    // Accepts the confirmation that stands between the menu action and the deletion.
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.suivis().size() == 1; }, "la ligne supprimée"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Supprimée."));
}

TEST(InterventionFormPage, laLigneSuitSonGenreEtSonBien)
{
    EcranSuivi ecran;
    ecran.ouvrirListe(new SuiviBiensPage(ecran.banc.controleur()));
    EcranReferentiels::cliquer(ecran.trouver<QWidget>(QStringLiteral("nouveau")));
    // With no property to attach a row to, the button gives a message instead of the form. It is
    // guidance, not an error, so the bar must not be red.
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Créez d'abord un bien dans le catalogue."); },
                            "sans bien"));
    EXPECT_FALSE(ecran.snackRouge());

    ecran.bien("b-1", "Villa Cocody");
    ecran.bien("b-2", "Studio");
    ecran.ouvrirListe(new SuiviBiensPage(ecran.banc.controleur()));
    // The active filter decides the genre the form starts with, which is why the visit captions
    // are expected below.
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("filtre-visite")));
    EcranReferentiels::cliquer(ecran.trouver<QWidget>(QStringLiteral("nouveau")));
    ASSERT_TRUE(attendreQue([&] { return ecran.champ("objet") != nullptr; }, "le formulaire"));
    // Reads the caption inside a field, which changes with the genre while the field keeps its
    // object name.
    const auto libelle = [&](const char *nom) {
        return ecran.champ(nom)->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text();
    };
    EXPECT_EQ(libelle("objet"), QStringLiteral("Objet (ex. Visite M. Zaveko)"));
    EXPECT_EQ(libelle("contact"), QStringLiteral("Visiteur"));
    EXPECT_EQ(libelle("montant"), QStringLiteral("Coût prévu (facultatif)"));
    EXPECT_EQ(ecran.texte("date"), QStringLiteral("Date : ") + ecran.aujourdhui().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(ecran.trouver<QComboBox>(QStringLiteral("bien"))->isEnabled());
    // Switching genre relabels the fields in place: the optional planned cost becomes a plain
    // amount, which an expense must have.
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("genre-depense")));
    EXPECT_EQ(libelle("montant"), QStringLiteral("Montant"));
    EXPECT_EQ(libelle("objet"), QStringLiteral("Titre"));

    EcranBiens::remplacer(ecran.champ("objet"), QStringLiteral("Taxe foncière"));
    // An unreadable amount is refused under its field, the service's refusal on the red bar.
    struct Refus
    {
        const char *saisie;
        const char *message;
        bool sousLeChamp;
    };
    // "nan" and "-inf" spell floating-point values, so they must be refused as well as a negative
    // number. An empty field is no reading error: it goes through the form and is refused only
    // because the genre is an expense.
    for (const Refus &r : {Refus{"nan", "Montant invalide.", true}, Refus{"-inf", "Montant invalide.", true},
                           Refus{"-3", "Montant invalide.", true}, Refus{"", "Une dépense doit avoir un montant.", false}}) {
        SCOPED_TRACE(r.saisie);
        EcranBiens::remplacer(ecran.champ("montant"), QString::fromUtf8(r.saisie));
        ecran.appuyer("enregistrer");
        if (r.sousLeChamp)
            EXPECT_EQ(ecran.champ("montant")->erreur(), QString::fromUtf8(r.message));
        else
            EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QString::fromUtf8(r.message); }, "le refus"));
        // A refused entry must queue nothing, so the single payload counted further down can only
        // come from the valid one.
        EXPECT_TRUE(ecran.operations().empty());
    }
    // Index 1 is the second property, b-2, so the payload proves that the selection is used and
    // not the first entry.
    ecran.trouver<QComboBox>(QStringLiteral("bien"))->setCurrentIndex(1);
    EcranBiens::remplacer(ecran.champ("montant"), QStringLiteral("25 000"));
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<InterventionFormPage>() == nullptr; }, "le formulaire fermé"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Enregistré."));
    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0]["genre"], "depense");
    EXPECT_EQ(payloads[0]["bien_uuid"], "b-2");

    // Opened for one property, the form keeps it.
    ecran.empiler(new InterventionFormPage(ecran.banc.controleur(), QStringLiteral("b-2"), QStringLiteral("maintenance"),
                                           Monnaie::parDefaut()));
    auto *bien = ecran.trouver<QComboBox>(QStringLiteral("bien"));
    EXPECT_EQ(bien->currentText(), QStringLiteral("Studio"));
    EXPECT_FALSE(bien->isEnabled());
}
