/*
 * Builds and submits the form that pays till cash into a destination. charger copies the sessions,
 * destinations and currency, and construireCorps fills the two combo boxes from those vectors in
 * the same order, so a combo index is also a vector index; the vectors must not change while the
 * form is up. Picking a session runs _choisir, which writes the amount, and the button runs
 * _enregistrer, which checks the fields, calls verser and sorts the outcomes: bad input and
 * refusals keep the page open, success closes it.
 */
#include "ui/tresorerie/nouveau_versement_page.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "sync/sync_service.h"
#include "tresorerie/versement_invalide.h"
#include "tresorerie/versement_service.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/pieces_tresorerie.h"
#include "socle/theme/orvantis_theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace pieces_tresorerie;

namespace {

// The rest in currency units, as typed: "," before exactly its decimals, no
// group separator.
QString enUnites(qint64 mineur, const Monnaie &monnaie)
{
    // With no decimals the minor amount is already the unit, and no comma is written.
    if (monnaie.decimales() == 0)
        return QString::number(mineur);
    // With two decimals and a factor of 100, 12305 gives "123,05": the remainder 5 is padded to
    // two digits, without which it would read "123,5". The amount must not be negative, since the
    // remainder would carry a sign of its own.
    const qint64 facteur = monnaie.facteur();
    return QString::number(mineur / facteur) + QLatin1Char(',')
           + QStringLiteral("%1").arg(mineur % facteur, monnaie.decimales(), 10, QLatin1Char('0'));
}

QComboBox *choix(const QString &nom)
{
    auto *combo = new QComboBox;
    combo->setObjectName(nom);
    return combo;
}

} // namespace

NouveauVersementPage::NouveauVersementPage(SessionController &session, std::function<void()> verse, QWidget *parent)
    : PageChargee(QStringLiteral("Nouveau versement"), parent)
    , _session(session)
    , _verse(std::move(verse))
{
    setObjectName(QStringLiteral("nouveauVersementPage"));
}

QCoro::Task<> NouveauVersementPage::charger()
{
    // One object supplies both lists, which are copied into the page and outlive it.
    VersementSaisie remises = saisie(_session);
    _sessions = remises.sessions();
    _destinations = remises.destinations();
    AppDatabase &db = *_session.db();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    co_return;
}

QWidget *NouveauVersementPage::construireCorps()
{
    // On this path no form widget is created, so the member pointers are not set by this call.
    if (_sessions.empty())
        return ecranVide(QStringLiteral(
            "Aucune espèce à verser : toutes les sessions sont déjà versées (ou aucune vente en espèces)."));
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("formulaireVersement"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(8);

    disposition->addWidget(texteSimple(QStringLiteral("libelleSession"), Role::secondaire, QStringLiteral("Session de caisse")));
    _choixSession = choix(QStringLiteral("versementSession"));
    for (const SessionAVerser &s : _sessions) {
        const QDateTime ouverte = s.session.ouverteLe.toLocalTime();
        _choixSession->addItem(heure(ouverte) + QLatin1Char(' ') + ouverte.toString(QStringLiteral("dd/MM/yyyy"))
                               + QStringLiteral(" · ") + s.session.magasin.value_or(QStringLiteral("—"))
                               + QStringLiteral(" · reste ") + _monnaie.formater(s.reste()));
    }
    disposition->addWidget(_choixSession);

    disposition->addWidget(texteSimple(QStringLiteral("libelleDestination"), Role::secondaire, QStringLiteral("Verser dans")));
    _destination = choix(QStringLiteral("versementDestination"));
    for (const DestinationVersement &d : _destinations)
        _destination->addItem(d.libelle);
    // Several places: the user picks one; a single one is the choice.
    _destination->setCurrentIndex(_destinations.size() == 1 ? 0 : -1);
    disposition->addWidget(_destination);

    _montant = new ChampTexte(QStringLiteral("Montant (") + _monnaie.symbole() + QLatin1Char(')'));
    _montant->setObjectName(QStringLiteral("versementMontant"));
    _montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    disposition->addWidget(_montant);
    _reference = new ChampTexte(QStringLiteral("Référence (bordereau de dépôt...)"));
    _reference->setObjectName(QStringLiteral("versementReference"));
    disposition->addWidget(_reference);
    _motif = new ChampTexte(QStringLiteral("Motif"));
    _motif->setObjectName(QStringLiteral("versementMotif"));
    disposition->addWidget(_motif);

    _erreur = texteSimple(QStringLiteral("erreurVersement"), Role::erreur);
    _erreur->hide();
    disposition->addWidget(_erreur);
    _bouton = new BoutonOccupe(QStringLiteral("Enregistrer le versement"));
    _bouton->setObjectName(QStringLiteral("versementEnregistrer"));
    _bouton->setIcon(icones::icone(icones::Forme::valider, QColor(couleurs::surCouleur)));
    connect(_bouton, &QPushButton::clicked, this, [this] { _enregistrer(); });
    disposition->addWidget(_bouton);

    // Connected only now because adding the first item to an empty combo box already changes its
    // index, at a time when _montant does not exist yet. That first change goes unheard, hence the
    // direct call for row 0.
    connect(_choixSession, &QComboBox::currentIndexChanged, this, [this](int rang) { _choisir(rang); });
    _choisir(0);
    return corps;
}

void NouveauVersementPage::_choisir(int rang)
{
    // Replaces whatever amount was typed, since the rest belongs to the session chosen. An index
    // of -1, meaning no selection, leaves the field alone.
    if (rang >= 0 && size_t(rang) < _sessions.size())
        _montant->champ()->setText(enUnites(_sessions[size_t(rang)].reste(), _monnaie));
}

void NouveauVersementPage::_signaler(const QString &erreur)
{
    _erreur->setText(erreur);
    // An empty text hides the label, so passing {} is how callers clear an earlier message.
    _erreur->setVisible(!erreur.isEmpty());
}

void NouveauVersementPage::_enregistrer()
{
    if (_bouton->occupe())
        return;
    const int session = _choixSession->currentIndex();
    const int destination = _destination->currentIndex();
    // Empty when the text cannot be read as an amount in this currency. The check below returns in
    // that case, so the later dereference has a value.
    const std::optional<qint64> montant = _monnaie.analyser(_montant->texte());
    if (!controlerChamps(this, {{_montant, !montant, QStringLiteral("Montant invalide.")}})) {
        // The amount error is shown at its field; a message left under the form by an earlier
        // attempt would no longer apply.
        _signaler({});
        return;
    }
    if (session < 0 || destination < 0) {
        _signaler(QStringLiteral("Choisissez la session et la destination."));
        return;
    }
    _bouton->definirOccupe(true);
    _signaler({});
    // Tells a refusal by the business rules from any other failure. VersementInvalide is caught
    // inside the lambda, so echecDe does not report it and it is not signalled twice; other
    // exceptions come out as echec.
    bool refuse = false;
    const std::exception_ptr echec = echecDe([&] {
        try {
            saisie(_session).verser(_destinations[size_t(destination)], *montant, _motif->texte(),
                                    _reference->texte(), _sessions[size_t(session)].session.uuid);
        } catch (const VersementInvalide &refus) {
            // Shown under the form, beside what was typed.
            _signaler(refus.message());
            refuse = true;
        }
    });
    // Released before the outcomes are sorted, so the button works again after a refusal or a
    // failure and the user can retry with the fields intact.
    _bouton->definirOccupe(false);
    if (refuse)
        return;
    if (echec) {
        signalerEchec(this, echec);
        return;
    }
    // There may be no synchronisation session; the remittance is recorded by then, and the page
    // closes all the same.
    if (SynchroSession *synchro = _session.synchro())
        synchro->service()->synchroniser();
    afficherSnack(this, QStringLiteral("Versement enregistré : il sera confirmé par le serveur à la synchronisation."));
    if (_verse)
        _verse();
    fermerPage(this);
}
