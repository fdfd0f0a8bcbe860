/*
 * Creates or edits an owner with a single form. Whether _proprietaire holds a row decides the
 * title, the initial values and, on saving, which service call is made. Edits stay in the widgets
 * until _enregistrer() reads them, checks the name and the rate, and closes the page if the write
 * succeeded.
 */
#include "ui/biens/proprietaire_form_page.h"

#include "biens/biens_service.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/elements_fiche.h"
#include "ui/biens/formats_pages.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The title tests the parameter, not the field: the base class is initialised before the members,
// so the row has not been moved away yet.
ProprietaireFormPage::ProprietaireFormPage(SessionController &session, std::optional<ProprietaireLocal> proprietaire,
                                           QWidget *parent)
    : PageChargee(proprietaire ? QStringLiteral("Modifier le propriétaire") : QStringLiteral("Nouveau propriétaire"),
                  parent)
    , _session(session)
    , _proprietaire(std::move(proprietaire))
{
    setObjectName(QStringLiteral("proprietaireForm"));
    // The row to edit comes in through the constructor, so the body can be shown without a load.
    montrerSansCharger();
}

QWidget *ProprietaireFormPage::construireCorps()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    // Adds each field to the layout as it creates it, so the order of the calls below is the order
    // on the page.
    const auto champ = [&](const char *nom, const QString &libelle, const QString &valeur, Qt::InputMethodHints clavier) {
        auto *resultat = new ChampTexte(libelle);
        resultat->setObjectName(QString::fromUtf8(nom));
        resultat->champ()->setText(valeur);
        resultat->champ()->setInputMethodHints(clavier);
        disposition->addWidget(resultat);
        return resultat;
    };
    const std::optional<ProprietaireLocal> &p = _proprietaire;
    _nom = champ("nom", QStringLiteral("Nom"), p ? p->nom() : QString(), Qt::ImhNone);
    _tel = champ("telephone", QStringLiteral("Téléphone"), p ? p->telephone().value_or(QString()) : QString(),
                 Qt::ImhDialableCharactersOnly);
    _email = champ("email", QStringLiteral("E-mail"), p ? p->email().value_or(QString()) : QString(),
                   Qt::ImhEmailCharactersOnly);
    // A new owner starts at 10 %. A stored rate is in hundredths of a percent, so 750 means 7.5 %
    // and has to be converted for display.
    _taux = champ("taux", QStringLiteral("Commission de l'agence (%)"),
                  p ? pourcent(p->tauxCommissionCentiemes()) : QStringLiteral("10"), Qt::ImhFormattedNumbersOnly);
    _notes = champNotes(3);
    // Absent notes appear as an empty text, like an absent telephone or e-mail above.
    _notes->setPlainText(p ? p->notes().value_or(QString()) : QString());
    disposition->addWidget(_notes);

    QPushButton *enregistrer = boutonFiche(QStringLiteral("enregistrer"), icones::Forme::valider, QColor(couleurs::surCouleur),
                                           QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &ProprietaireFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    disposition->addStretch(1);
    return formulaire;
}

void ProprietaireFormPage::_enregistrer()
{
    // Holds no value when the text is not an accepted rate; it is dereferenced only after the
    // check below has passed.
    const std::optional<qint64> taux = lirePourcent(_taux->champ()->text());
    // Trimming serves the test alone: a name made of spaces is refused, but an accepted name is
    // passed on as typed.
    if (!controlerChamps(this, {{_nom, _nom->texte().trimmed().isEmpty(), QStringLiteral("Le nom est obligatoire.")},
                                {_taux, !taux, QStringLiteral("Commission invalide (0 à 100 %).")}}))
        return;
    const QString nom = _nom->champ()->text();
    const QString tel = _tel->champ()->text();
    const QString email = _email->champ()->text();
    const QString notes = _notes->toPlainText();
    BiensService &biens = biensDe(_session);
    const bool fait = executer(
        this, _session,
        [&] {
            // An edit sends all the fields, changed or not, and finds its owner by the uuid of the
            // row the form was opened with.
            if (_proprietaire)
                biens.modifierProprietaire(_proprietaire->uuid(), nom, tel, email, *taux, notes);
            else
                biens.creerProprietaire(nom, tel, email, *taux, notes);
        },
        QStringLiteral("Propriétaire enregistré."));
    // After a failure the form stays open with its entries.
    if (fait)
        fermerPage(this);
}
