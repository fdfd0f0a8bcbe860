/*
 * Loads and draws what the treasury operation pages have in common, and runs their actions. The
 * load fills the members from the local database and the subclass's service; the build then reads
 * only those members, in three sections: unsent operations, requests to decide, and the subclass's
 * boxes. Decisions and dialog operations both end in _executer, which on success shows a message
 * and reloads, so the screen is refreshed from stored data and not patched by hand.
 */
#include "ui/tresorerie/page_operations_tresorerie.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "tresorerie/natures_tresorerie.h"
#include "ui/synchro/bandeau_synchro.h"
#include "ui/commun/pieces_tresorerie.h"
#include "ui/tresorerie/solde_estime.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

using namespace pieces_tresorerie;

namespace {

// The cast gives null for any other kind of layout and the callers use the result directly, so it
// must only be given rows whose layout is a QHBoxLayout.
QHBoxLayout *dispositionDe(QWidget *ligne)
{
    return qobject_cast<QHBoxLayout *>(ligne->layout());
}

} // namespace

PageOperationsTresorerie::PageOperationsTresorerie(SessionController &session, const QString &titre,
                                                   const QString &sansDroit, QWidget *parent)
    : PageChargee(titre, parent)
    , _session(session)
    , _sansDroit(sansDroit)
{
    page()->placerSousTitre(new BandeauSynchro(session));
}

// Nothing is awaited here: the reads run one after the other, and the coroutine form only
// satisfies the base class. An exception travels in the returned task to whoever awaits it.
QCoro::Task<> PageOperationsTresorerie::charger()
{
    AppDatabase *db = _session.db();
    // Tested before service() is called, because the company's services exist only while a company
    // is open.
    if (!db)
        throw std::logic_error("aucune société ouverte");
    OperationsTresorerie &operations = service();
    lireCaisses(*db);
    const auto &demandes = db->operationsTresorerieAttenteLocales();
    // Requests of every kind share one table, so the subclass's nature() is needed to keep the
    // other side's requests off this page.
    _demandes = db->selectionner(demandes, {.condition = demandes.statut().egal(natures_tresorerie::enAttente)
                                                         && demandes.nature().egal(nature())});
    // These are the uuids of requests already decided here whose decision has not been sent. Such
    // a request is still pending in the table above, and _demande uses this set to tell it apart.
    _decisions = operations.decisionsEnAttente();
    _nonEnvoyees = enAttenteEnvoi();
    _peutOperer = operations.peutOperer();
    _peutValider = operations.peutValider();
    _monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    _soldes = SoldesEstimes::calculer(*db);
    co_return;
}

QWidget *PageOperationsTresorerie::construireCorps()
{
    // Either right is enough to see the page; each section then hides the buttons the user lacks
    // the right for. The test comes first so that no widget is created for nothing.
    if (!_peutOperer && !_peutValider)
        return ecranVide(_sansDroit);
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("operations"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    if (!_nonEnvoyees.empty()) {
        disposition->addWidget(titreSection(QStringLiteral("titreEnAttente"),
                                            QStringLiteral("En attente d'envoi (%1)").arg(_nonEnvoyees.size())));
        for (const OperationEnAttenteEnvoi &operation : _nonEnvoyees)
            disposition->addWidget(_enAttente(operation));
    }
    if (!_demandes.empty()) {
        disposition->addWidget(titreSection(QStringLiteral("titreDemandes"),
                                            QStringLiteral("Demandes à valider (%1)").arg(_demandes.size())));
        for (const OperationTresorerieAttenteLocale &demande : _demandes)
            disposition->addWidget(_demande(demande));
    }
    ajouterCaisses(disposition);
    disposition->addSpacing(48);
    return corps;
}

QWidget *PageOperationsTresorerie::_enAttente(const OperationEnAttenteEnvoi &operation) const
{
    // The subtitle carries the error of the operation, if it has one. An amount below 1 is left
    // blank, so an operation with an amount of 0 does not show a formatted zero.
    return ligne(QStringLiteral("enAttente"),
                 {.icone = icones::Forme::sablier,
                  .couleurIcone = QColor(couleurs::enAttenteEnvoi),
                  .titre = operation.libelle,
                  .sousTitre = operation.erreur.value_or(QString()),
                  .fin = operation.montant >= 1 ? _monnaie.formater(operation.montant) : QString()});
}

QWidget *PageOperationsTresorerie::_demande(const OperationTresorerieAttenteLocale &demande)
{
    QString sousTitre = demande.demandeurNom().value_or(QString());
    if (const QString motif = demande.motif().value_or(QString()); !motif.isEmpty())
        sousTitre += QStringLiteral(" · ") + motif;
    // A decided request keeps its row, but a note replaces the amount and the buttons are left
    // out, so the same request cannot be decided twice from here while the first decision waits.
    const bool decidee = _decisions.contains(demande.uuid());
    QWidget *rangee =
        ligne(QStringLiteral("demande"),
              {.icone = icones::Forme::sablier,
               .couleurIcone = QColor(couleurs::attente),
               .titre = demande.operation().value_or(QStringLiteral("Opération")) + QStringLiteral(" · ")
                        + nomCaisse(demande.caisseUuid()),
               .sousTitre = sousTitre.trimmed(),
               .fin = decidee ? QString() : _monnaie.formater(demande.montantMineur()),
               .sousFin = decidee ? QStringLiteral("décision en attente d'envoi") : QString()});
    if (decidee || !_peutValider)
        return rangee;
    // Capturing everything by reference is fine for this helper, which is called only within this
    // method. The click handler inside it runs later and therefore takes its own copy of the uuid.
    const auto bouton = [&](const char *nom, icones::Forme icone, QRgb couleur, const QString &infobulle,
                            bool valider) {
        auto *b = new BoutonOccupe(QString(), Role::contour);
        b->setObjectName(QLatin1StringView(nom));
        b->setIcon(icones::icone(icone, QColor(couleur)));
        b->setToolTip(infobulle);
        b->setAccessibleName(infobulle);
        // The raw row pointer holds because the button becomes a child of that row: once the row
        // is destroyed, the button can no longer emit a click.
        connect(b, &QPushButton::clicked, this,
                [this, rangee, uuid = demande.uuid(), valider] { _decider(rangee, uuid, valider); });
        dispositionDe(rangee)->addWidget(b);
    };
    bouton("valider", icones::Forme::valider, couleurs::vert, QStringLiteral("Valider"), true);
    bouton("refuser", icones::Forme::annulee, couleurs::rouge, QStringLiteral("Refuser"), false);
    return rangee;
}

void PageOperationsTresorerie::_decider(QWidget *ligne, const QString &demandeUuid, bool valider)
{
    // Both buttons of the row turn busy, not just the one clicked, as the two decisions exclude
    // each other.
    const auto boutons = ligne->findChildren<BoutonOccupe *>();
    for (BoutonOccupe *bouton : boutons)
        bouton->definirOccupe(true);
    // After this turn, so that the busy buttons are drawn before the write,
    // which waits for the disk.
    QTimer::singleShot(0, this, [this, ligne = QPointer<QWidget>(ligne), demandeUuid, valider] {
        // Having the page as context object cancels the call if the page is destroyed first. The
        // service is looked up again at this point instead of being kept from the click.
        const bool fait = _executer([&] { service().decider(demandeUuid, valider); },
                                    valider ? QStringLiteral("Validation enregistrée.")
                                            : QStringLiteral("Refus enregistré."));
        // Only a failure needs the buttons back, since a success reloads the page. The guarded
        // pointer is null if the row has been destroyed since the click.
        if (!fait && ligne) {
            for (BoutonOccupe *bouton : ligne->findChildren<BoutonOccupe *>())
                bouton->definirOccupe(false);
        }
    });
}

bool PageOperationsTresorerie::_executer(const std::function<void()> &action, const QString &succes)
{
    // On failure there is neither message nor reload, and the false result lets the caller restore
    // its own state, as _decider does with its buttons.
    if (!reussir(this, action))
        return false;
    afficherSnack(this, succes);
    recharger();
    return true;
}

QWidget *PageOperationsTresorerie::boutons(const QString &nom,
                                           const std::vector<std::pair<QString, std::function<void()>>> &actions,
                                           int parRangee, int retrait)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(nom);
    auto *disposition = new QGridLayout(rangee);
    disposition->setContentsMargins(44 + retrait, 0, 8, 6);
    for (int i = 0; i < int(actions.size()); ++i) {
        const auto &[libelle, action] = actions[size_t(i)];
        auto *bouton = new QPushButton(libelle);
        bouton->setObjectName(libelle);
        donnerRole(bouton, Role::contour);
        bouton->setCursor(Qt::PointingHandCursor);
        connect(bouton, &QPushButton::clicked, this, action);
        // Fills row by row: with parRangee at 2, the fifth button (i = 4) lands in row 2, column
        // 0. parRangee must be at least 1, as it is the divisor.
        disposition->addWidget(bouton, i / parRangee, i % parRangee);
    }
    // This column lies just past the last one used and takes the spare width, which keeps the
    // buttons packed to the left.
    disposition->setColumnStretch(parRangee, 1);
    return rangee;
}

QWidget *PageOperationsTresorerie::ligneCaisse(const QString &nom, icones::Forme icone, const QString &titre,
                                               const QString &sousTitre, qint64 solde, qint64 delta, int retrait)
{
    QWidget *rangee = ligne(nom, {.icone = icone,
                                  .couleurIcone = QColor(couleurs::marine),
                                  .titre = titre,
                                  .sousTitre = sousTitre,
                                  .retrait = retrait});
    // The row is made without an end text because the balance is a widget of its own, with an
    // optional second line, and is appended to the row's layout.
    dispositionDe(rangee)->addWidget(soldeEstime(_monnaie, solde, delta, QStringLiteral("soldeEstime")));
    return rangee;
}

void PageOperationsTresorerie::saisir(const QString &titre, std::optional<DialogueOperation::Cibles> cibles,
                                      bool avecReference, std::function<void(const SaisieOperation &)> operer)
{
    // The dialog gets the result of _executer back, so it learns whether the operation was
    // recorded. operer is copied into the callback, which outlives this call.
    auto *dialogue = new DialogueOperation(
        this, _monnaie, titre, std::move(cibles), avecReference, [this, operer](const SaisieOperation &saisie) {
            return _executer([&] { operer(saisie); },
                             QStringLiteral("Opération enregistrée : elle sera envoyée dès que possible."));
        });
    dialogue->ouvrirPour(this, [] { return true; });
}
