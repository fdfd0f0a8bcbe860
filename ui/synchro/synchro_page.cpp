/*
 * Shows where the synchronisation stands, offers to run it now and lists the latest outbox rows
 * and journal entries. SuiviService calls _reconstruire at each change of session or status, which
 * discards the old body and builds a new one from the current status and the database; no row is
 * updated in place. The titled page and the open or closed state of the two sections are held by
 * the page object, so they outlast these rebuilds. Without a service or a database, a notice takes
 * the place of the content.
 */
#include "ui/synchro/synchro_page.h"

#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/synchro/heure_courte.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/synchro/operations_refusees_page.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "ui/synchro/suivi_service.h"
#include "sync/sync_service.h"
#include "socle/widgets/texte_simple.h"
#include "socle/theme/orvantis_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString libelleReseau(EtatReseau reseau)
{
    // The switch has no default, so a compiler can warn when a state is added to EtatReseau. The
    // unknown state, and a value outside the enumeration, reach the return after it.
    switch (reseau) {
    case EtatReseau::enLigne:
        return QStringLiteral("En ligne");
    case EtatReseau::horsLigne:
        return QStringLiteral("Hors ligne");
    case EtatReseau::inconnu:
        break;
    }
    return QStringLiteral("Inconnu");
}

QLabel *icone(icones::Forme forme, QRgb couleur, int taille = 20)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("icone"));
    label->setPixmap(icones::dessin(forme, taille, QColor(couleur)));
    // The fixed size stops the layout from stretching the label, so the texts beside the icons
    // start at the same place from row to row.
    label->setFixedSize(taille, taille);
    return label;
}

QHBoxLayout *ligne(QWidget *parent)
{
    // Giving the widget to the constructor installs the layout on it, so callers must pass a
    // widget that has no layout yet.
    auto *disposition = new QHBoxLayout(parent);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(10);
    return disposition;
}

// A label and its value in semi-bold at the right.
QWidget *valeur(const QString &libelle, const QString &nom, const QString &texte)
{
    auto *rangee = new QWidget;
    auto *disposition = ligne(rangee);
    // The stretch of 1 gives the label all the spare width, which pushes the value to the right
    // edge; the value itself does not wrap.
    disposition->addWidget(texteSimple(QString(), Role::texte, libelle), 1);
    QLabel *montre = texteSimple(nom, Role::texte, texte);
    montre->setStyleSheet(QStringLiteral("font-weight: 600;"));
    montre->setWordWrap(false);
    disposition->addWidget(montre);
    return rangee;
}

// A row of a list: an icon, a title and a line under it.
QWidget *element(const QString &nom, QLabel *symbole, QLabel *titre, QLabel *sousTitre)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(nom);
    auto *disposition = ligne(rangee);
    // Aligned to the top so that the icon stays level with the title when the text beside it runs
    // over several lines.
    disposition->addWidget(symbole, 0, Qt::AlignTop);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(titre);
    textes->addWidget(sousTitre);
    disposition->addLayout(textes, 1);
    return rangee;
}

// A bold title that opens and closes its content; ouverte outlives the section.
QWidget *section(const QString &titre, const QString &nom, bool &ouverte, QWidget *contenu)
{
    auto *bloc = new QWidget;
    bloc->setObjectName(nom);
    auto *entete = new QToolButton;
    entete->setObjectName(QStringLiteral("entete"));
    entete->setText(titre);
    entete->setCheckable(true);
    // Set before the toggled signal is connected, so restoring the remembered state does not run
    // the slot; montrer is called by hand for the first display.
    entete->setChecked(ouverte);
    entete->setAutoRaise(true);
    entete->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    entete->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; color: %1; "
                                         "font-weight: 700; padding: 4px 0; }")
                              .arg(QColor(couleurs::texteChip).name()));
    entete->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Holds the two pointers by value because the lambda is copied into the slot and used long
    // after this function has returned.
    const auto montrer = [entete, contenu](bool ouvert) {
        entete->setIcon(icones::icone(ouvert ? icones::Forme::reduire : icones::Forme::agrandir,
                                      QColor(couleurs::texteChip)));
        contenu->setVisible(ouvert);
    };
    montrer(ouverte);
    // The flag is captured by reference so that a click writes straight into the caller's
    // variable, where the next rebuild reads it back. With bloc as context, the connection ends
    // when the section is deleted.
    QObject::connect(entete, &QToolButton::toggled, bloc, [&ouverte, montrer](bool ouvert) {
        ouverte = ouvert;
        montrer(ouvert);
    });
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(entete);
    disposition->addWidget(contenu);
    return bloc;
}

// Returns an empty column that already has its layout: _file and _journal add their rows through
// contenu->layout(), which would be null without it.
QWidget *colonne(const QString &nom)
{
    auto *contenu = new QWidget;
    contenu->setObjectName(nom);
    auto *disposition = new QVBoxLayout(contenu);
    disposition->setContentsMargins(0, 4, 0, 4);
    disposition->setSpacing(10);
    return contenu;
}

} // namespace

SynchroPage::SynchroPage(SessionController &controleur, QWidget *parent)
    : QWidget(parent)
    , _controleur(controleur)
    , _disposition(new QVBoxLayout(this))
    , _indisponible(texteSimple(QStringLiteral("indisponible"), Role::secondaire,
                                QStringLiteral("Synchronisation indisponible.")))
{
    setObjectName(QStringLiteral("synchroPage"));
    _disposition->setContentsMargins(0, 0, 0, 0);
    _indisponible->setAlignment(Qt::AlignCenter);
    _disposition->addWidget(_indisponible);
    // SuiviService does not call back during its construction. That matters because _reconstruire
    // reads _suivi, which is assigned only once the constructor has returned; the first drawing is
    // therefore asked for separately on the next line.
    _suivi = new SuiviService(controleur, [this] { _reconstruire(); }, this);
    _reconstruire();
}

// Runs for the first drawing and for each later change. The old body is removed in both outcomes,
// so nothing from an ended session stays on screen. The titled page is created the first time a
// service and a database are both there, then hidden and shown again as sessions come and go.
void SynchroPage::_reconstruire()
{
    AppDatabase *db = _controleur.db();
    const bool disponible = _suivi->service() && db;
    _indisponible->setVisible(!disponible);
    // Out of the page now, deleted later: the button that asked for this redraw may still be in its click.
    if (_corps) {
        _corps->setParent(nullptr);
        retirer(_corps);
    }
    if (!disponible) {
        if (_page)
            _page->hide();
        return;
    }
    if (!_page) {
        _page = new PageTitree(QStringLiteral("Synchronisation"));
        _disposition->addWidget(_page);
    }
    _page->show();
    // Both dereferences rely on the early return above, which has ruled out a null service or
    // database.
    _corps = _construireCorps(*_suivi->service(), *db);
    _page->contenu()->addWidget(_corps);
}

QWidget *SynchroPage::_construireCorps(SyncService &service, AppDatabase &db)
{
    // Read once for this body. The texts and the enabled state below are fixed at this moment; a
    // later status change brings a new body instead of altering this one.
    const StatutSynchro &statut = service.statut();
    auto *corps = new QWidget;
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    auto *synchroniser = new QPushButton(
        statut.enCours ? QStringLiteral("Synchronisation en cours...") : QStringLiteral("Synchroniser maintenant"));
    synchroniser->setObjectName(QStringLiteral("synchroniser"));
    synchroniser->setIcon(icones::icone(icones::Forme::synchro, QColor(couleurs::surCouleur)));
    // Disabled during a run so that a second one cannot be started from here; the rebuild that
    // follows the end of the run brings an enabled button.
    synchroniser->setEnabled(!statut.enCours);
    donnerRole(synchroniser, Role::primaire);
    connect(synchroniser, &QPushButton::clicked, this, [this] {
        // The service is asked for again at the click instead of being captured, since the session
        // may have changed after the button was built.
        if (_suivi->service())
            lancerAction(this, _suivi->service()->actionSynchroniser());
    });
    disposition->addWidget(synchroniser);
    disposition->addWidget(_lignesStatut(statut));
    // The optional holds the text to display, so the line appears only while there is a reason for
    // the block.
    if (statut.bloque)
        disposition->addWidget(texteSimple(QStringLiteral("bloque"), Role::erreur, *statut.bloque));

    auto *separateur = new QFrame;
    separateur->setFrameShape(QFrame::HLine);
    separateur->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::bordure).name()));
    disposition->addWidget(separateur);
    // The member _fileOuverte is passed by reference and belongs to this page, which outlives the
    // section. A local variable would leave the slot with a dangling reference.
    disposition->addWidget(section(QStringLiteral("File d'envoi"), QStringLiteral("sectionFile"), _fileOuverte,
                                   _file(db)));
    disposition->addWidget(section(QStringLiteral("Journal"), QStringLiteral("sectionJournal"), _journalOuvert,
                                   _journal(db)));
    return corps;
}

QWidget *SynchroPage::_lignesStatut(const StatutSynchro &statut)
{
    auto *lignes = new QWidget;
    auto *disposition = new QVBoxLayout(lignes);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(8);
    disposition->addWidget(valeur(QStringLiteral("Réseau"), QStringLiteral("reseau"), libelleReseau(statut.reseau)));
    disposition->addWidget(valeur(QStringLiteral("En attente d'envoi"), QStringLiteral("enAttente"),
                                  QString::number(statut.enAttente)));
    disposition->addWidget(valeur(QStringLiteral("Refusées par le serveur"), QStringLiteral("refusees"),
                                  QString::number(statut.rejetees)));
    // The button is there only when at least one operation is refused: with 0 the count stands
    // alone, with 1 or more the list can be opened. Each click creates a new page and hands it to
    // the navigation.
    if (statut.rejetees >= 1) {
        auto *voir = new QPushButton(QStringLiteral("Voir et corriger"));
        voir->setObjectName(QStringLiteral("voirEtCorriger"));
        donnerRole(voir, Role::texte);
        connect(voir, &QPushButton::clicked, this,
                [this] { NavigationGlobale::empiler(new OperationsRefuseesPage(_controleur)); });
        disposition->addWidget(voir, 0, Qt::AlignRight);
    }
    disposition->addWidget(valeur(QStringLiteral("Dernière synchronisation"), QStringLiteral("derniere"),
                                  statut.dernierSucces ? heureCourte(*statut.dernierSucces)
                                                       : QStringLiteral("Jamais")));
    return lignes;
}

// Reads the newest rows, highest id first and at most lignesFile of them, with a plain query.
// Unlike the refused operations page it does not watch the table, so the rows are as recent as the
// last rebuild.
QWidget *SynchroPage::_file(AppDatabase &db)
{
    QWidget *contenu = colonne(QStringLiteral("file"));
    const auto &table = db.outboxOps();
    for (const OutboxOp &operation :
         db.selectionner(table, {.ordre = {table.id().decroissant()}, .limite = lignesFile})) {
        QLabel *symbole = nullptr;
        // The stored state is the default second line; a refused row replaces it with its code and
        // message, either of which may be empty.
        QString sousTitre = operation.etat();
        if (operation.etat() == texteDe(OutboxOpEtat::confirme)) {
            symbole = icone(icones::Forme::succes, couleurs::vert);
        } else if (operation.etat() == texteDe(OutboxOpEtat::rejete)) {
            symbole = icone(icones::Forme::erreur, couleurs::rouge);
            sousTitre = operation.codeErreur().value_or(QString()) + QStringLiteral(": ")
                        + operation.message().value_or(QString());
        } else if (operation.etat() == texteDe(OutboxOpEtat::a_reessayer)) {
            symbole = icone(icones::Forme::horloge, couleurs::gris);
        } else {
            symbole = icone(icones::Forme::sablier, couleurs::gris);
        }
        // Refused rows keep their message without a counter. For the others, 0 attempts adds
        // nothing and 2 attempts append " (essai 2)" to the state.
        if (operation.etat() != texteDe(OutboxOpEtat::rejete) && operation.tentatives() >= 1)
            sousTitre += QStringLiteral(" (essai ") + QString::number(operation.tentatives()) + QStringLiteral(")");
        contenu->layout()->addWidget(element(QStringLiteral("operation"), symbole,
                                             texteSimple(QStringLiteral("titre"), Role::texte, operation.type()),
                                             texteSimple(QStringLiteral("sousTitre"), Role::secondaire, sousTitre)));
    }
    return contenu;
}

// Same approach as the queue: the newest entries first, cut at lignesJournal and read once for
// each rebuild.
QWidget *SynchroPage::_journal(AppDatabase &db)
{
    QWidget *contenu = colonne(QStringLiteral("journal"));
    const auto &table = db.syncJournaux();
    for (const SyncJournal &entree :
         db.selectionner(table, {.ordre = {table.id().decroissant()}, .limite = lignesJournal})) {
        // Only the exact level "erreur" turns the icon red; any other level is shown as plain
        // information.
        const bool erreur = entree.niveau() == QStringLiteral("erreur");
        QLabel *message = texteSimple(QStringLiteral("message"), Role::texte, entree.message());
        message->setStyleSheet(QStringLiteral("font-size: 13px;"));
        contenu->layout()->addWidget(
            element(QStringLiteral("ligneJournal"),
                    erreur ? icone(icones::Forme::erreur, couleurs::rouge) : icone(icones::Forme::info, couleurs::gris),
                    message, texteSimple(QStringLiteral("heure"), Role::petit, heureCourte(entree.quand()))));
    }
    return contenu;
}
