/*
 * Drives the promotion form from opening to the operation it queues, over three products and the
 * four promotions rights. A test opens the form through EcranFormulaire, chooses a type, fills
 * fields and product lines, presses "enregistrer", then reads either the refusal or the last
 * queued payload. Refusals have two sources: the form's own checks, shown in the form, and the
 * service, shown on the red bar. The type decides which fields and lists exist, so choose it
 * before filling them. Changing type or leaving for the product chooser can replace widgets, hence
 * fresh lookups by name rather than kept pointers.
 */
#include "gestion/droits.h"
#include "session/services_societe.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "tests/support/impression.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/promotions/promotion_form_page.h"
#include "ui/promotions/promotions_page.h"
#include "promotions/promotions_service.h"
#include "ui/listes/choisir_produit_page.h"
#include "data/tables/outbox.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The form in a session holding every promotions right, over three products.
struct EcranFormulaire : EcranReferentiels
{
    EcranFormulaire()
    {
        // Wipes the rights the base session starts with, so that the four granted next are the
        // only ones held.
        db().supprimerTout(db().droitsLocaux());
        accorder({droits::promotions_view, droits::promotions_create,
                  droits::promotions_edit, droits::promotions_delete});
        // The tests count on exactly these three products: the chooser's row counts are worked out
        // from them.
        for (const auto &[uuid, libelle] : {std::pair("p-cafe", "Cafe"), std::pair("p-the", "The"),
                                            std::pair("p-sucre", "Sucre")})
            db().inserer(db().produitsLocaux(),
                         ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), {}));
    }

    PromotionFormPage *ouvrir(std::optional<QString> uuid = std::nullopt)
    {
        // Over a page of its own, as from the list: a save closes it.
        afficher(new QWidget);
        auto *page = new PromotionFormPage(banc.controleur(), std::move(uuid));
        NavigationGlobale::empiler(page);
        // The helpers below dereference formulaire() without a test, so a test may only go on once
        // it exists.
        EXPECT_TRUE(BancSession::attendreQue([&] { return formulaire() != nullptr; }));
        return page;
    }
    // Null while another page, such as the product chooser, is on top; the tests wait on this to
    // know that the form is back.
    QWidget *formulaire() const { return trouver<QWidget>(QStringLiteral("formulaire")); }
    QString titrePage() const { return sommet()->findChild<QLabel *>(QStringLiteral("titre"))->text(); }
    // Null when the type chosen does not show that field, which tests also use to prove an
    // absence.
    QLineEdit *zone(const char *nom) const
    {
        auto *champ = formulaire()->findChild<ChampTexte *>(QLatin1StringView(nom));
        return champ ? champ->champ() : nullptr;
    }
    void saisir(const char *nom, const QString &texte) const
    {
        QLineEdit *ligne = zone(nom);
        // ASSERT in a helper leaves the helper only: the failure is recorded but the calling test
        // goes on.
        ASSERT_NE(ligne, nullptr) << nom;
        ligne->setText(texte);
    }
    void choisirType(const QString &type) const
    {
        auto *liste = formulaire()->findChild<QComboBox *>(QStringLiteral("type"));
        // Looks the type up by its stored code and not by its label, so the wording of the list
        // may change freely.
        const int i = liste->findData(type);
        ASSERT_GE(i, 0);
        liste->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        Q_EMIT liste->activated(i);
    }
    void presser(const char *nom) const { cliquer(formulaire()->findChild<QPushButton *>(QLatin1StringView(nom))); }
    // Adds a line by the chooser, tapping the product of that label.
    void choisirDans(const char *bouton, const QString &libelle)
    {
        presser(bouton);
        auto *choix = page<ChoisirProduitPage>();
        ASSERT_NE(choix, nullptr);
        auto *liste = choix->findChild<QListView *>(QStringLiteral("liste"));
        // Waits for the row to be laid out and not just present in the model: the click aims at
        // the centre of its rectangle, which is empty until then.
        ASSERT_TRUE(attendreQue([&] {
            for (int i = 0; i < liste->model()->rowCount(); ++i) {
                const QModelIndex index = liste->model()->index(i, 0);
                if (index.data(Qt::DisplayRole).toString() == libelle)
                    return !liste->visualRect(index).isEmpty();
            }
            return false;
        }, "« " + libelle.toStdString() + " » proposé"));
        // Searches again instead of keeping the index found during the wait, since a model index
        // is not meant to be stored while the model may change.
        for (int i = 0; i < liste->model()->rowCount(); ++i) {
            const QModelIndex index = liste->model()->index(i, 0);
            if (index.data(Qt::DisplayRole).toString() == libelle) {
                // Sent to the viewport, because that is the widget which receives an item view's
                // mouse events and in whose coordinates visualRect answers.
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(index).center());
                ASSERT_TRUE(BancSession::attendreQue([&] { return formulaire() != nullptr; }));
                return;
            }
        }
        FAIL() << "not offered: " << libelle.toStdString();
    }
    // One card per product line. Take the cards again after adding or removing a line instead of
    // keeping the vector.
    std::vector<QWidget *> cartes() const
    {
        std::vector<QWidget *> resultat;
        for (QWidget *w : formulaire()->findChildren<QWidget *>(QStringLiteral("ligneProduit")))
            resultat.push_back(w);
        return resultat;
    }
    static QLineEdit *zoneDe(QWidget *carte, const char *nom)
    {
        // The card must have the field: the price exists only for some types, and a missing one
        // would be dereferenced here.
        return carte->findChild<ChampTexte *>(QLatin1StringView(nom))->champ();
    }
    // The refusal: under its field, else on the line under the form.
    QString erreur() const
    {
        // The first field holding an error wins, so a test that expects a message also checks that
        // no earlier field complains.
        for (ChampTexte *champ : formulaire()->findChildren<ChampTexte *>()) {
            if (champ->erreur())
                return *champ->erreur();
        }
        auto *texte = formulaire()->findChild<QLabel *>(QStringLiteral("erreur"));
        return texte && !texte->isHidden() ? texte->text() : QString();
    }
    // The payload of the last "promotion.enregistrer".
    nlohmann::ordered_json dernierEnvoi()
    {
        const auto ops = operations();
        EXPECT_FALSE(ops.empty());
        // EXPECT does not stop the function, so the empty case returns here before back() is
        // called on an empty vector.
        if (ops.empty())
            return {};
        // The last operation counts, because a test that first creates its promotion through the
        // service has already queued one.
        EXPECT_EQ(ops.back().type(), QStringLiteral("promotion.enregistrer"));
        return payload(ops.back());
    }
    // True as soon as anything but the form is on top, the product chooser included. Use it after
    // a save or a return, not while choosing a product.
    bool formulaireFerme() const { return dynamic_cast<PromotionFormPage *>(sommet()) == nullptr; }
};

// Names the text fields of the type's section, in the order findChildren gives them. "qte" and
// "prix" are left out because they belong to the product cards and would depend on the lines
// added.
std::vector<std::string> champsDeSection(QWidget *formulaire)
{
    std::vector<std::string> noms;
    for (QObject *enfant : formulaire->findChild<QWidget *>(QStringLiteral("section"))->findChildren<QWidget *>()) {
        const QString nom = enfant->objectName();
        if (dynamic_cast<ChampTexte *>(enfant) && nom != QLatin1String("qte") && nom != QLatin1String("prix"))
            noms.push_back(nom.toStdString());
    }
    return noms;
}

TEST(PromotionFormPage, ChaqueTypeMontreSaSection)
{
    struct Cas
    {
        const char *nom;
        // The exact fields expected in the section, in order, so an extra field fails as well as a
        // missing one.
        std::vector<std::string> champs;
        // Empty without a product list.
        const char *titreListe;
        // Whether the button that chooses the free product is there.
        bool produitOffert;
        // Whether the user may pick between percentage and fixed amount.
        bool selecteur;
        // Null when the type has no reduction value, and then nothing is checked.
        const char *libelleValeur;
    };
    // Keep "montant_atteint_reduction" last: it is the type that imposes a fixed amount, and the
    // check after the loop relies on coming straight from it.
    const std::vector<Cas> cas = {
        {"quantite_prix_fixe", {}, "Produits et prix du lot", false, false, nullptr},
        {"lot_prix_fixe", {}, "Produits et prix du lot", false, false, nullptr},
        {"quantite_prix_special", {"quantiteCible", "prixSpecialCible"}, "", false, false, nullptr},
        {"produit_achete_offert", {}, "Produits achetés (quantité requise pour 1 offert)", true, false, nullptr},
        {"achat_x_offert_y", {"quantiteAchetee", "quantiteOfferte"}, "Produits déclencheurs (vide = tout achat)", true,
         false, nullptr},
        {"combinaison_articles", {"valeurReduction", "valeurMax"}, "Articles à acheter ensemble", false, true,
         "Pourcentage de réduction *"},
        {"seuil_montant_reduction", {"seuilMontant", "valeurReduction", "valeurMax"}, "", false, true,
         "Pourcentage de réduction *"},
        {"seuil_quantite_reduction", {"seuilQuantite", "valeurReduction", "valeurMax"}, "", false, true,
         "Pourcentage de réduction *"},
        {"montant_atteint_reduction", {"seuilMontant", "valeurReduction"}, "", false, false,
         "Montant de la réduction *"},
    };
    EcranFormulaire ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouvelle promotion"));
    EXPECT_EQ(ecran.formulaire()->findChild<QComboBox *>(QStringLiteral("type"))->currentData().toString(),
              QStringLiteral("quantite_prix_fixe"));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Each kind is reached from the one before: what a kind shows does
        // not hang on where the user came from.
        ecran.choisirType(QString::fromUtf8(c.nom));
        // Fetched after the type changes, never before.
        QWidget *f = ecran.formulaire();
        EXPECT_EQ(champsDeSection(f), c.champs);
        auto *titreListe = f->findChild<QLabel *>(QStringLiteral("titreListe"));
        // A null QString equals an empty one, so the rows with "" are met when the label does not
        // exist.
        EXPECT_EQ(titreListe ? titreListe->text() : QString(), QString::fromUtf8(c.titreListe));
        auto *offert = f->findChild<QPushButton *>(QStringLiteral("produitOffert"));
        EXPECT_EQ(offert != nullptr, c.produitOffert);
        if (offert) {
            EXPECT_EQ(offert->text(), QStringLiteral("Choisir le produit offert *"));
        }
        EXPECT_EQ(f->findChild<QWidget *>(QStringLiteral("typeReduction")) != nullptr, c.selecteur);
        if (c.libelleValeur) {
            EXPECT_EQ(f->findChild<ChampTexte *>(QStringLiteral("valeurReduction"))
                          ->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))
                          ->text(),
                      QString::fromUtf8(c.libelleValeur));
        }
    }
    // Back from the forced fixed amount, the reduction stays fixed.
    ecran.choisirType(QStringLiteral("seuil_montant_reduction"));
    // Without the passage through the imposed fixed amount, this type showed a percentage with its
    // maximum in the loop. A maximum goes with a percentage only, hence no "valeurMax" here.
    EXPECT_TRUE(ecran.formulaire()->findChild<QPushButton *>(QStringLiteral("fixe"))->isChecked());
    EXPECT_EQ(ecran.zone("valeurMax"), nullptr);
}

TEST(PromotionFormPage, UneCreationEnvoieLaPromotionEntiere)
{
    EcranFormulaire ecran;
    ecran.ouvrir();
    ecran.saisir("titre", QStringLiteral("Cafe et the a 1 500"));
    ecran.saisir("description", QStringLiteral("Le matin"));
    ecran.choisirType(QStringLiteral("lot_prix_fixe"));
    ecran.choisirDans("ajouterProduit", QStringLiteral("Cafe"));
    ecran.choisirDans("ajouterProduit", QStringLiteral("The"));
    auto cartes = ecran.cartes();
    ASSERT_EQ(cartes.size(), 2u);
    // Only the first card is filled. The second keeps what a new line starts with, a quantity of 1
    // and no price, and the payload is checked for both.
    EcranFormulaire::zoneDe(cartes[0], "qte")->setText(QStringLiteral("2"));
    // An ordinary space between the thousands is accepted: sent as 1500.
    EcranFormulaire::zoneDe(cartes[0], "prix")->setText(QStringLiteral("1 500"));

    // Turns "permanente" off, which is what brings the date fields into the form.
    EcranReferentiels::cliquer(ecran.formulaire()->findChild<Interrupteur *>(QStringLiteral("permanente")));
    ecran.cliquer(ecran.formulaire()->findChild<QWidget *>(QStringLiteral("dateDebut"))->findChild<QPushButton *>());
    auto *choix = ecran.fenetre.findChild<QDialog *>(QStringLiteral("choixJour"));
    ASSERT_NE(choix, nullptr);
    choix->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2026, 3, 7));
    EcranReferentiels::cliquer(choix->findChild<QPushButton *>(QStringLiteral("ok")));
    // The chosen day has to travel back from the dialog to the button. The widget is looked up
    // again at each try, as it may have been replaced meanwhile.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        auto *debut = ecran.formulaire()->findChild<QWidget *>(QStringLiteral("dateDebut"));
        return debut && debut->findChild<QPushButton *>()->text() == QStringLiteral("07/03/2026");
    }));
    // Choosing the start must leave the end date unset.
    EXPECT_EQ(ecran.formulaire()->findChild<QWidget *>(QStringLiteral("dateFin"))->findChild<QPushButton *>()->text(),
              QStringLiteral("Choisir"));
    auto *jour = ecran.formulaire()->findChild<QComboBox *>(QStringLiteral("jourSemaine"));
    // Entry 3 of the list is sent as the text "3". The signal is emitted by hand for the same
    // reason as in choisirType.
    jour->setCurrentIndex(3);
    Q_EMIT jour->activated(3);
    ecran.saisir("heureDebut", QStringLiteral("08:00"));
    ecran.saisir("codePromo", QStringLiteral("MATIN"));

    ecran.presser("enregistrer");
    // Read without waiting: the save and the closing are done by the time the press returns.
    EXPECT_TRUE(ecran.formulaireFerme());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Promotion enregistrée"));
    const auto envoi = ecran.dernierEnvoi();
    EXPECT_EQ(envoi["titre"], "Cafe et the a 1 500");
    EXPECT_EQ(envoi["type_promotion"], "lot_prix_fixe");
    EXPECT_EQ(envoi["description"], "Le matin");
    EXPECT_EQ(envoi["code_promo"], "MATIN");
    EXPECT_EQ(envoi["est_permanente"], false);
    EXPECT_EQ(envoi["date_debut"], "2026-03-07");
    // A date left open is sent as an explicit null and not left out of the payload.
    EXPECT_TRUE(envoi["date_fin"].is_null());
    EXPECT_EQ(envoi["jour_semaine"], "3");
    EXPECT_EQ(envoi["heure_debut"], "08:00");
    // Sent even though a fixed-price lot has no reduction: the form's starting choice goes along.
    EXPECT_EQ(envoi["type_reduction"], "pourcentage");
    ASSERT_EQ(envoi["produits"].size(), 2u);
    EXPECT_EQ(envoi["produits"][0]["produit_uuid"], "p-cafe");
    EXPECT_EQ(envoi["produits"][0]["quantite_requise"], 2);
    EXPECT_EQ(envoi["produits"][0]["prix_special"], 1500.0);
    EXPECT_EQ(envoi["produits"][0]["type_produit"], "principal");
    EXPECT_EQ(envoi["produits"][1]["produit_uuid"], "p-the");
    EXPECT_EQ(envoi["produits"][1]["quantite_requise"], 1);
    EXPECT_TRUE(envoi["produits"][1]["prix_special"].is_null());
    // Conditions are filled for combinations of articles; this type sends the key with an empty
    // list.
    EXPECT_TRUE(envoi["conditions"].empty());
}

TEST(PromotionFormPage, UneModificationRepartDeLaPromotionEnregistree)
{
    struct Cas
    {
        const char *nom;
        QString typeReduction;
        qint64 valeur;
        QString affiche;
        double envoye;
    };
    // A percentage is stored in hundredths, so 1000 shows "10" and 1250 shows "12,5", while a
    // fixed amount of 15000 shows as itself with its thousands apart. What is sent is the real
    // value, 12.5 and not 1250. Saving without touching the field must give back the same value.
    const std::vector<Cas> cas = {
        {"pourcentage rond", QStringLiteral("pourcentage"), 1000, QStringLiteral("10"), 10.0},
        {"pourcentage decimal", QStringLiteral("pourcentage"), 1250, QStringLiteral("12,5"), 12.5},
        {"montant fixe", QStringLiteral("fixe"), 15000, QStringLiteral("15\u202F000"), 15000.0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranFormulaire ecran;
        PromotionSaisie saisie{.titre = QStringLiteral("Des 20 000"),
                               .typePromotion = QStringLiteral("seuil_montant_reduction"),
                               .estPermanente = true,
                               .typeReduction = c.typeReduction,
                               .valeurReduction = c.valeur,
                               .seuilMontantMineur = 20000};
        // Created through the service, so the promotion is stored as a real save would leave it.
        // That creation queues an operation of its own, before the one read further down.
        const QString uuid = ecran.banc.controleur().services()->promotions.creer(saisie);
        ecran.ouvrir(uuid);
        EXPECT_EQ(ecran.titrePage(), QStringLiteral("Modifier la promotion"));
        // The type is fixed once the promotion exists.
        EXPECT_FALSE(ecran.formulaire()->findChild<QComboBox *>(QStringLiteral("type"))->isEnabled());
        EXPECT_EQ(ecran.zone("titre")->text(), QStringLiteral("Des 20 000"));
        EXPECT_EQ(ecran.zone("seuilMontant")->text(), QStringLiteral("20\u202F000"));
        EXPECT_EQ(ecran.zone("valeurReduction")->text(), c.affiche);

        ecran.saisir("titre", QStringLiteral("Des 25 000"));
        // Typed without a space this time: both ways of writing an amount are accepted.
        ecran.saisir("seuilMontant", QStringLiteral("25000"));
        ecran.presser("enregistrer");
        EXPECT_TRUE(ecran.formulaireFerme());
        const auto envoi = ecran.dernierEnvoi();
        EXPECT_EQ(envoi["uuid"], uuid.toStdString());
        EXPECT_EQ(envoi["titre"], "Des 25 000");
        EXPECT_EQ(envoi["seuil_montant"], 25000.0);
        EXPECT_EQ(envoi["type_reduction"], c.typeReduction.toStdString());
        // The reduction was never touched, so it must come back from its displayed text without
        // loss.
        EXPECT_EQ(envoi["valeur_reduction"], c.envoye);
        EXPECT_EQ(ecran.banc.controleur().services()->promotions.detail(uuid)->promotion.titre(), QStringLiteral("Des 25 000"));
    }
}

// The form's own checks come before the service: a refusal shows in the form, queues nothing and
// raises no snack. The table also sets their order, since the first problem found is the only one
// shown.
TEST(PromotionFormPage, LesControlesArretentAvantLeServiceEtGardentLaSaisie)
{
    struct Cas
    {
        const char *nom;
        const char *type;
        // Run after the type is chosen, so it may rely on that type's fields.
        std::function<void(EcranFormulaire &)> saisir;
        QString message;
    };
    // Builds a filler that adds Cafe and types its quantity, and its price only if the card has
    // one. The same filler thus serves the types without prices.
    const auto ligne = [](const char *qte, const char *prix = "") {
        return [qte, prix](EcranFormulaire &e) {
            e.choisirDans("ajouterProduit", QStringLiteral("Cafe"));
            EcranFormulaire::zoneDe(e.cartes()[0], "qte")->setText(QString::fromUtf8(qte));
            if (auto *champ = e.cartes()[0]->findChild<ChampTexte *>(QStringLiteral("prix")))
                champ->champ()->setText(QString::fromUtf8(prix));
        };
    };
    // The text is captured by value as a pointer to a literal, which lives as long as the program,
    // so the filler may run later.
    const auto valeur = [](const char *texte) {
        return [texte](EcranFormulaire &e) { e.saisir("valeurReduction", QString::fromUtf8(texte)); };
    };
    const QString reduction = QStringLiteral("Saisissez la valeur de la réduction.");
    const QString quantite = QStringLiteral("Quantité requise invalide pour Cafe.");
    // "combinaison_articles" with an empty quantity has two problems, the reduction value and the
    // line, and the value is reported first. Within a line the quantity "x" is reported before the
    // price "12abc".
    const std::vector<Cas> cas = {
        {"valeur vide", "seuil_quantite_reduction", valeur(""), reduction},
        {"valeur abc", "seuil_quantite_reduction", valeur("abc"), reduction},
        {"valeur NaN", "seuil_quantite_reduction", valeur("NaN"), reduction},
        {"valeur Infinity", "seuil_quantite_reduction", valeur("Infinity"), reduction},
        {"montant fixe en decimales", "montant_atteint_reduction", valeur("1500,5"), reduction},
        {"maximum illisible", "seuil_quantite_reduction",
         [](EcranFormulaire &e) {
             // The value itself is fine here, so the maximum is the only thing left to refuse.
             e.saisir("valeurReduction", QStringLiteral("10"));
             e.saisir("valeurMax", QStringLiteral("-5"));
         },
         QStringLiteral("Réduction maximale invalide.")},
        {"maximum illisible puis montant fixe", "seuil_quantite_reduction",
         [](EcranFormulaire &e) {
             // The maximum disappears when the fixed amount is chosen, yet its unreadable text is
             // remembered and still stops the save. The next case shows the same after a change of
             // type.
             e.saisir("valeurMax", QStringLiteral("beaucoup"));
             e.presser("fixe");
             e.saisir("valeurReduction", QStringLiteral("500"));
         },
         QStringLiteral("Réduction maximale invalide.")},
        {"maximum illisible puis autre type", "seuil_quantite_reduction",
         [](EcranFormulaire &e) {
             e.saisir("valeurMax", QStringLiteral("beaucoup"));
             e.choisirType(QStringLiteral("quantite_prix_fixe"));
         },
         QStringLiteral("Réduction maximale invalide.")},
        {"seuil avec decimales", "seuil_montant_reduction",
         [](EcranFormulaire &e) {
             e.saisir("seuilMontant", QStringLiteral("1500,5"));
             // A good reduction value, so that the message can only come from the threshold
             // "1500,5", refused for its decimals.
             e.saisir("valeurReduction", QStringLiteral("10"));
         },
         QStringLiteral("Seuil de montant invalide.")},
        {"prix du lot illisible", "quantite_prix_special",
         [](EcranFormulaire &e) { e.saisir("prixSpecialCible", QStringLiteral("1.500.000")); },
         QStringLiteral("Prix spécial invalide.")},
        {"quantite 0", "quantite_prix_fixe", ligne("0"), quantite},
        {"quantite negative", "quantite_prix_fixe", ligne("-1"), quantite},
        {"quantite decimale", "produit_achete_offert", ligne("1,5"), quantite},
        {"quantite vide", "achat_x_offert_y", ligne(""), quantite},
        {"la valeur passe avant les lignes", "combinaison_articles", ligne(""), reduction},
        {"prix de ligne illisible", "quantite_prix_fixe", ligne("2", "12abc"),
         QStringLiteral("Prix spécial invalide pour Cafe.")},
        {"la quantite passe avant le prix", "quantite_prix_fixe", ligne("x", "12abc"), quantite},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new session per case, so no text, line or queued operation carries over from the one
        // before.
        EcranFormulaire ecran;
        ecran.ouvrir();
        ecran.choisirType(QString::fromUtf8(c.type));
        c.saisir(ecran);
        ecran.presser("enregistrer");
        EXPECT_FALSE(ecran.formulaireFerme());
        EXPECT_EQ(ecran.erreur(), c.message);
        EXPECT_TRUE(ecran.operations().empty());
        // No snack means that the service was not even asked.
        EXPECT_EQ(ecran.texteSnack(), QString());
        // The button must be back to its resting label, ready for another try.
        EXPECT_EQ(ecran.formulaire()->findChild<QPushButton *>(QStringLiteral("enregistrer"))->text(),
                  QStringLiteral("Enregistrer"));
    }
}

TEST(PromotionFormPage, UnProduitSupprimeSeNommeProduitSupprime)
{
    EcranFormulaire ecran;
    const QString uuid = ecran.banc.controleur().services()->promotions.creer(
        {.titre = QStringLiteral("Lot"),
         .typePromotion = QStringLiteral("quantite_prix_fixe"),
         .estPermanente = true,
         .produits = {{.produitUuid = QStringLiteral("p-sucre"), .quantiteRequise = 3, .prixSpecialMineur = 900}}});
    // Deleted after the promotion was created, so its line now points at a product that no longer
    // exists.
    ecran.db().supprimerTout(ecran.db().produitsLocaux());
    ecran.ouvrir(uuid);
    auto cartes = ecran.cartes();
    ASSERT_EQ(cartes.size(), 1u);
    EXPECT_EQ(cartes[0]->findChild<QLabel *>(QStringLiteral("produit"))->text(), QStringLiteral("Produit supprimé"));
    // The quantity and price come from the promotion's own line and survive the product.
    EXPECT_EQ(EcranFormulaire::zoneDe(cartes[0], "qte")->text(), QStringLiteral("3"));
    EXPECT_EQ(EcranFormulaire::zoneDe(cartes[0], "prix")->text(), QStringLiteral("900"));
    // An invalid quantity, only to see that the refusal names the line by the same replacement
    // text.
    EcranFormulaire::zoneDe(cartes[0], "qte")->setText(QStringLiteral("0"));
    ecran.presser("enregistrer");
    EXPECT_EQ(ecran.erreur(), QStringLiteral("Quantité requise invalide pour Produit supprimé."));
}

TEST(PromotionFormPage, UnRefusDuServiceLaisseLeFormulaireOuvert)
{
    EcranFormulaire ecran;
    ecran.ouvrir();
    // Opened and saved at once: nothing for the form to refuse.
    ecran.presser("enregistrer");
    // The form finds nothing wrong by itself, so the message line stays empty and the refusal
    // comes from the service. Its wording is not pinned, only that the red bar says something.
    EXPECT_FALSE(ecran.formulaireFerme());
    EXPECT_EQ(ecran.erreur(), QString());
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_FALSE(ecran.texteSnack().isEmpty());
    EXPECT_TRUE(ecran.operations().empty());
    auto *bouton = ecran.formulaire()->findChild<QPushButton *>(QStringLiteral("enregistrer"));
    // After the refusal the button must be usable again, or the user could not correct and retry.
    EXPECT_TRUE(bouton->isEnabled());
    EXPECT_EQ(bouton->text(), QStringLiteral("Enregistrer"));

    EcranFormulaire disparue;
    // An unknown uuid still opens the form in change mode, with blank fields. The refusal comes at
    // the save, so a missing promotion is not created anew under the user's hands.
    disparue.ouvrir(QStringLiteral("inconnue"));
    EXPECT_EQ(disparue.titrePage(), QStringLiteral("Modifier la promotion"));
    EXPECT_EQ(disparue.zone("titre")->text(), QString());
    disparue.saisir("titre", QStringLiteral("Revenue"));
    disparue.presser("enregistrer");
    EXPECT_EQ(disparue.texteSnack(), QStringLiteral("Promotion introuvable."));
    EXPECT_FALSE(disparue.formulaireFerme());
}

TEST(PromotionFormPage, LeProduitOffertNeFigurePasParmiLesAchetesEtPartEnDernier)
{
    EcranFormulaire ecran;
    ecran.ouvrir();
    ecran.saisir("titre", QStringLiteral("Sucre offert"));
    ecran.choisirType(QStringLiteral("produit_achete_offert"));
    ecran.choisirDans("ajouterProduit", QStringLiteral("Cafe"));
    EcranFormulaire::zoneDe(ecran.cartes()[0], "qte")->setText(QStringLiteral("3"));

    ecran.presser("produitOffert");
    auto *choix = ecran.page<ChoisirProduitPage>();
    ASSERT_NE(choix, nullptr);
    EXPECT_EQ(choix->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Produit offert"));
    // Three products less Cafe, already bought, leaves two to offer.
    EXPECT_EQ(choix->findChild<QListView *>(QStringLiteral("liste"))->model()->rowCount(), 2) << "Cafe is left out";
    // Leaving the chooser without a choice must keep the button as it was.
    EcranReferentiels::cliquer(choix->findChild<PageTitree *>()->boutonRetour());
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaire() != nullptr; }));
    EXPECT_EQ(ecran.formulaire()->findChild<QPushButton *>(QStringLiteral("produitOffert"))->text(),
              QStringLiteral("Choisir le produit offert *"));

    // Two choices in a row: there is one free product, so Sucre replaces The instead of joining
    // it.
    ecran.choisirDans("produitOffert", QStringLiteral("The"));
    ecran.choisirDans("produitOffert", QStringLiteral("Sucre"));
    EXPECT_EQ(ecran.formulaire()->findChild<QPushButton *>(QStringLiteral("produitOffert"))->text(),
              QStringLiteral("Sucre"));
    EXPECT_EQ(EcranFormulaire::zoneDe(ecran.cartes()[0], "qte")->text(), QStringLiteral("3")) << "typed text stays";
    // The bought line cannot be offered, nor offered line bought again.
    ecran.presser("ajouterProduit");
    choix = ecran.page<ChoisirProduitPage>();
    ASSERT_NE(choix, nullptr);
    // Three products less Cafe, bought, and Sucre, offered, leaves one. The, offered for a moment
    // and then replaced, is available again.
    EXPECT_EQ(choix->findChild<QListView *>(QStringLiteral("liste"))->model()->rowCount(), 1);
    EcranReferentiels::cliquer(choix->findChild<PageTitree *>()->boutonRetour());
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaire() != nullptr; }));

    ecran.presser("enregistrer");
    ASSERT_TRUE(ecran.formulaireFerme()) << ecran.erreur().toStdString() << ecran.texteSnack().toStdString();
    const auto produits = ecran.dernierEnvoi()["produits"];
    // The bought line and the free product share one list, told apart by "type_produit". The free
    // one comes last, with a quantity of 1 and no price.
    ASSERT_EQ(produits.size(), 2u);
    EXPECT_EQ(produits[0]["produit_uuid"], "p-cafe");
    EXPECT_EQ(produits[0]["quantite_requise"], 3);
    EXPECT_EQ(produits[0]["type_produit"], "principal");
    EXPECT_EQ(produits[1]["produit_uuid"], "p-sucre");
    EXPECT_EQ(produits[1]["quantite_requise"], 1);
    EXPECT_TRUE(produits[1]["prix_special"].is_null());
    EXPECT_EQ(produits[1]["type_produit"], "offert");
}

TEST(PromotionFormPage, UneCombinaisonEnvoieUneConditionParArticle)
{
    EcranFormulaire ecran;
    ecran.ouvrir();
    ecran.saisir("titre", QStringLiteral("Petit-dejeuner"));
    ecran.choisirType(QStringLiteral("combinaison_articles"));
    ecran.choisirDans("ajouterProduit", QStringLiteral("Cafe"));
    ecran.choisirDans("ajouterProduit", QStringLiteral("Sucre"));
    ecran.choisirDans("ajouterProduit", QStringLiteral("The"));
    // Removes the third line before the save: The must then be absent from the products and from
    // the conditions.
    EcranReferentiels::cliquer(ecran.cartes()[2]->findChild<QToolButton *>(QStringLiteral("retirer")));
    ASSERT_EQ(ecran.cartes().size(), 2u);
    EcranFormulaire::zoneDe(ecran.cartes()[0], "qte")->setText(QStringLiteral("2"));
    ecran.saisir("valeurReduction", QStringLiteral("12,5"));
    ecran.presser("enregistrer");
    ASSERT_TRUE(ecran.formulaireFerme()) << ecran.erreur().toStdString() << ecran.texteSnack().toStdString();
    const auto envoi = ecran.dernierEnvoi();
    EXPECT_EQ(envoi["valeur_reduction"], 12.5);
    ASSERT_EQ(envoi["produits"].size(), 2u);
    EXPECT_EQ(envoi["produits"][0]["type_produit"], "combinaison");
    ASSERT_EQ(envoi["conditions"].size(), 2u);
    // Cafe with the 2 typed, Sucre with the 1 a new line starts with.
    const std::vector<std::pair<std::string, int>> attendues = {{"p-cafe", 2}, {"p-sucre", 1}};
    for (size_t i = 0; i < attendues.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &condition = envoi["conditions"][i];
        EXPECT_EQ(condition["condition_type"], "combinaison");
        // The value stays at 0 for this kind of condition; the number to buy travels in
        // "quantite".
        EXPECT_EQ(condition["condition_value"], 0);
        EXPECT_EQ(condition["operation"], ">=");
        EXPECT_EQ(condition["produit_uuid"], attendues[i].first);
        EXPECT_EQ(condition["quantite"], attendues[i].second);
    }
}

// What the current type or switch hides is kept in the form but filtered at the save: the line
// remains and is sent, while its price and the end date are dropped.
TEST(PromotionFormPage, LesLignesEtLesDatesRestentCommeSaisiesHorsDeLeurType)
{
    EcranFormulaire ecran;
    ecran.ouvrir();
    ecran.saisir("titre", QStringLiteral("Des 10 000"));
    // Possible straight away because the form opens on "quantite_prix_fixe", a type with a product
    // list.
    ecran.choisirDans("ajouterProduit", QStringLiteral("Cafe"));
    EcranFormulaire::zoneDe(ecran.cartes()[0], "prix")->setText(QStringLiteral("700"));
    EcranReferentiels::cliquer(ecran.formulaire()->findChild<Interrupteur *>(QStringLiteral("permanente")));
    ecran.cliquer(ecran.formulaire()->findChild<QWidget *>(QStringLiteral("dateFin"))->findChild<QPushButton *>());
    auto *choix = ecran.fenetre.findChild<QDialog *>(QStringLiteral("choixJour"));
    ASSERT_NE(choix, nullptr);
    choix->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2026, 12, 31));
    EcranReferentiels::cliquer(choix->findChild<QPushButton *>(QStringLiteral("ok")));
    // QPointer turns null if the dialog is deleted, so the wait copes with a dialog that is
    // destroyed as well as with one merely hidden.
    ASSERT_TRUE(attendreQue([jour = QPointer<QDialog>(choix)] { return !jour || !jour->isVisible(); },
                            "le choix du jour fermé"));
    EcranReferentiels::cliquer(ecran.formulaire()->findChild<Interrupteur *>(QStringLiteral("permanente")));
    // Back to permanent, the date fields are gone although a day was chosen.
    ASSERT_EQ(ecran.formulaire()->findChild<QWidget *>(QStringLiteral("dateFin")), nullptr);

    ecran.choisirType(QStringLiteral("montant_atteint_reduction"));
    EXPECT_EQ(ecran.cartes().size(), 0u) << "no list for this kind";
    ecran.saisir("seuilMontant", QStringLiteral("10 000"));
    ecran.saisir("valeurReduction", QStringLiteral("1 000"));
    ecran.presser("enregistrer");
    ASSERT_TRUE(ecran.formulaireFerme()) << ecran.erreur().toStdString() << ecran.texteSnack().toStdString();
    const auto envoi = ecran.dernierEnvoi();
    EXPECT_EQ(envoi["est_permanente"], true);
    // The 31 December chosen earlier must not leak into a permanent promotion.
    EXPECT_TRUE(envoi["date_fin"].is_null());
    // This type imposes the fixed amount; the user chose nothing.
    EXPECT_EQ(envoi["type_reduction"], "fixe");
    EXPECT_EQ(envoi["valeur_reduction"], 1000.0);
    EXPECT_TRUE(envoi["valeur_reduction_max"].is_null());
    EXPECT_EQ(envoi["seuil_montant"], 10000.0);
    // The Cafe line was added under the first type and is still sent, although no card shows it
    // now.
    ASSERT_EQ(envoi["produits"].size(), 1u);
    EXPECT_EQ(envoi["produits"][0]["produit_uuid"], "p-cafe");
    EXPECT_TRUE(envoi["produits"][0]["prix_special"].is_null()) << "a price only for the fixed-price kinds";
}

TEST(PromotionFormPage, LaListeOuvreLeFormulaireSelonLesDroits)
{
    EcranFormulaire ecran;
    const QString uuid = ecran.banc.controleur().services()->promotions.creer(
        {.titre = QStringLiteral("Existante"),
         .typePromotion = QStringLiteral("quantite_prix_fixe"),
         .estPermanente = true,
         .produits = {{.produitUuid = QStringLiteral("p-the"), .quantiteRequise = 2, .prixSpecialMineur = 500}}});
    ecran.afficher(new PromotionsPage(ecran.banc.controleur()));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 1; }));
    EcranReferentiels::cliquer(ecran.sommet()->findChild<QToolButton *>(QStringLiteral("nouvelle")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaire() != nullptr; }));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouvelle promotion"));
    EcranReferentiels::cliquer(ecran.sommet()->findChild<PageTitree *>()->boutonRetour());

    // The list must be on top again before its rows are read on the next line.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaireFerme(); }));
    EcranReferentiels::cliquer(ecran.lignes()[0]);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaire() != nullptr; }));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Modifier la promotion"));
    EXPECT_EQ(ecran.zone("titre")->text(), QStringLiteral("Existante"));
    EXPECT_EQ(ecran.cartes().size(), 1u);
    // Opening a promotion without saving leaves its stored line untouched.
    EXPECT_EQ(ecran.banc.controleur().services()->promotions.detail(uuid)->produits.size(), 1u);
}

} // namespace
