/*
 * Shows one employee's pay adjustments as a list that follows the database, and adds or deletes
 * them through the payroll service. The watch opened in the constructor replaces the page's copy
 * of the rows and has the currency wrapper rebuild the list, which calls back into the page for
 * its widgets. Adding and deleting never touch that copy: they only call the service, and the
 * changed rows come back through the watch. New rows are typed in a dialog whose fields the page
 * reads when it is accepted.
 */
#include "ui/rh/ajustements_page.h"

#include "data/requete_surveillee.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/commun/dialogue_saisie.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/rh/paie_de.h"
#include "ui/rh/saisie_paie.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int tailleIcone = 28;

// A plus or a minus in a circle.
QPixmap signe(bool gain)
{
    const QColor couleur = QColor::fromRgba(gain ? couleurs::vert : couleurs::rouge);
    // The strokes are placed in fixed coordinates, not in terms of tailleIcone: the circle spans 3
    // to 21 on both axes, so its centre is (12, 12), and each bar runs from 8 to 16 through that
    // centre.
    return icones::dessinTrace(tailleIcone, couleur, [gain](QPainter &peintre) {
        peintre.drawEllipse(QRectF(3, 3, 18, 18));
        peintre.drawLine(QPointF(8, 12), QPointF(16, 12));
        if (gain)
            peintre.drawLine(QPointF(12, 8), QPointF(12, 16));
    });
}

// The dialog's choices: they live as long as the dialog.
class DialogueAjustement : public DialogueSaisie
{
public:
    // Builds the chips, the three text fields and the two switches. The amount's label carries the
    // currency symbol, so the dialog must get the same currency that later reads the amount.
    DialogueAjustement(QWidget *page, const Monnaie &monnaie, const QString &periodeInitiale)
        : DialogueSaisie(QStringLiteral("dialogueAjustement"), QStringLiteral("Prime ou retenue"), page,
                         {QStringLiteral("Ajouter"), QStringLiteral("ajouter")})
        , libelle(new ChampTexte(QStringLiteral("Libellé")))
        , montant(new ChampTexte(QStringLiteral("Montant (") + monnaie.symbole() + QLatin1Char(')')))
        , periode(new ChampTexte(QStringLiteral("Période (AAAA-MM)")))
    {
        auto *puces = new QWidget;
        auto *rangee = new QHBoxLayout(puces);
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->setSpacing(6);
        // A button group is exclusive by default, so checking one chip unchecks the others.
        auto *groupe = new QButtonGroup(this);
        for (const auto &[cle, nom] : typesAjustement) {
            const QString code = QString::fromLatin1(cle);
            // type already holds its initial value here, since members are initialised before the
            // constructor's body runs; the chip with the same code starts checked.
            QPushButton *puce = saisie_paie::puce(QStringLiteral("type-") + code, QString::fromUtf8(nom), code == type);
            groupe->addButton(puce);
            // The code is captured by value because the loop's variable is gone by the time of a
            // click.
            connect(puce, &QPushButton::clicked, this, [this, code] { _choisir(code); });
            rangee->addWidget(puce);
        }
        rangee->addStretch(1);
        ajouter(puces);
        for (auto [champ, nom] : {std::pair{libelle, "libelle"}, {montant, "montant"}, {periode, "periode"}}) {
            champ->setObjectName(QString::fromLatin1(nom));
            // The field and its inner line edit get separate names: montant holds montantSaisie.
            champ->champ()->setObjectName(QString::fromLatin1(nom) + QStringLiteral("Saisie"));
            ajouter(champ);
        }
        // This is a hint for on-screen keyboards and rejects nothing; the amount is parsed when
        // the dialog is accepted.
        montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        periode->champ()->setText(periodeInitiale);
        ajouter(_drapeaux = new QWidget);
        auto *colonne = new QVBoxLayout(_drapeaux);
        colonne->setContentsMargins(0, 0, 0, 0);
        // These two calls fill imposable and recurrent, which are null until then and are read
        // without a check in _ajouter. A new adjustment starts taxable and not monthly.
        colonne->addWidget(saisie_paie::ligneInterrupteur(QStringLiteral("imposable"), QStringLiteral("Imposable"),
                                                          true, imposable));
        colonne->addWidget(saisie_paie::ligneInterrupteur(QStringLiteral("chaqueMois"), QStringLiteral("Chaque mois"),
                                                          false, recurrent));
    }

    // Code of the chosen type, kept in step with the checked chip by _choisir and read when the
    // dialog is accepted.
    QString type = QStringLiteral("prime");
    ChampTexte *libelle;
    ChampTexte *montant;
    ChampTexte *periode;
    Interrupteur *imposable = nullptr;
    Interrupteur *recurrent = nullptr;

private:
    void _choisir(const QString &code)
    {
        type = code;
        // The switches keep their state while hidden.
        _drapeaux->setVisible(PaieService::estGain(code));
    }

    QWidget *_drapeaux = nullptr;
};

} // namespace

// The wrapper gets a function that builds the list rather than a finished list, so each rebuild
// reads the current _ajustements.
AjustementsPage::AjustementsPage(SessionController &session, QString employeUuid, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _employeUuid(std::move(employeUuid))
    , _monnaie(new AvecMonnaie(session, [this](const Monnaie &monnaie) { return _liste(monnaie); }))
{
    setObjectName(QStringLiteral("ajustements"));
    auto *page = new PageTitree(QStringLiteral("Primes et retenues"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    page->placerSousTitre(new BandeauSynchro(session));
    page->contenu()->addWidget(_monnaie);
    page->contenu()->addStretch(1);

    // The button is a child of the page but is in no layout, so it floats over the content instead
    // of taking room in the column.
    auto *ajouter = new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Ajouter"), this);
    ajouter->setObjectName(QStringLiteral("ajouter"));
    ajouter->etendre(QStringLiteral("Ajouter"));
    connect(ajouter, &QToolButton::clicked, this, &AjustementsPage::_ajouter);

    // The rows are copied because _liste needs them at each later rebuild. _suivi is the last
    // member declared and so the first destroyed, while the vector its callback writes to still
    // exists.
    _suivi = paieDe(session).observerAjustements(_employeUuid, [this](const std::vector<AjustementPaieLocal> &lignes) {
        _ajustements = lignes;
        _monnaie->reconstruire();
    });
}

AjustementsPage::~AjustementsPage() = default;

QWidget *AjustementsPage::_liste(const Monnaie &monnaie)
{
    if (_ajustements.empty())
        return ecranVide(QStringLiteral("Aucune prime ni retenue pour cet employé."));
    std::vector<QWidget *> lignes;
    for (const AjustementPaieLocal &ajustement : _ajustements)
        lignes.push_back(_ligne(ajustement, monnaie));
    return lignes_referentiels::liste(lignes);
}

QWidget *AjustementsPage::_ligne(const AjustementPaieLocal &ajustement, const Monnaie &monnaie)
{
    const bool gain = PaieService::estGain(ajustement.type());
    QString sousTitre = libelleDe(typesAjustement, ajustement.type()) + QStringLiteral("  -  ")
                        + PaieService::libellePeriode(ajustement.periode());
    if (ajustement.recurrent())
        sousTitre += QStringLiteral("  -  chaque mois");
    // Shown for gains only. A deduction may also carry imposable false, as the dialog passes on
    // the switch's state even while it is hidden.
    if (gain && !ajustement.imposable())
        sousTitre += QStringLiteral("  -  non imposable");
    auto *ligne = new LigneCompte(signe(gain), ajustement.libelle(), sousTitre);
    ligne->setObjectName(QStringLiteral("ajustement"));
    // The amount is formatted as stored, with no sign added for a deduction; the plus or minus
    // icon tells the two apart.
    QLabel *montant = texteSimple(QStringLiteral("montant"), Role::texte, monnaie.formater(ajustement.montantMineur()));
    montant->setStyleSheet(QStringLiteral("font-weight: 600;"));
    ligne->ajouterFin(montant);
    QToolButton *supprimer =
        lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"));
    // The click needs its own copy: ajustement refers to an element of _ajustements, which the
    // next delivery of the watch replaces.
    const QString uuid = ajustement.uuid();
    connect(supprimer, &QToolButton::clicked, this,
            [this, uuid] { executer(this, _session, [&] { paieDe(_session).supprimerAjustement(uuid); }); });
    ligne->ajouterFin(supprimer);
    return ligne;
}

void AjustementsPage::_ajouter()
{
    const Monnaie monnaie = monnaieSession(_session);
    auto *dialogue = new DialogueAjustement(this, monnaie, PaieService::periodeDe(paieDe(_session).aujourdhui()));
    // The callback returns false when the amount can't be read, before anything is sent, and
    // otherwise returns the result of executer.
    dialogue->ouvrirPour(this, [this, dialogue, monnaie] {
        const std::optional<qint64> montant = dialogue->montantLu(QStringLiteral("montant"), monnaie);
        if (!montant)
            return false;
        const QString employe = _employeUuid;
        const QString type = dialogue->type;
        const QString libelle = dialogue->libelle->texte();
        // Blanks around the month are dropped, so " 2024-05 " is passed on as "2024-05".
        const QString periode = dialogue->periode->texte().trimmed();
        const bool imposable = dialogue->imposable->isChecked();
        const bool recurrent = dialogue->recurrent->isChecked();
        // The inner function captures the locals above by reference, so it has to run before
        // executer returns.
        return executer(this, _session,
                 [&] { paieDe(_session).ajouterAjustement(employe, type, libelle, *montant, periode, imposable, recurrent); },
                 QStringLiteral("Ajouté."));
    });
}
