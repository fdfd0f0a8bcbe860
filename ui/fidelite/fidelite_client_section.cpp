/*
 * Shows a client's loyalty inside the client form and rebuilds it whenever the watched client row
 * changes. The watch calls _relire, which asks the loyalty service for the whole detail and then
 * either hides the section or has _reconstruire replace the content widget. Nothing is updated in
 * place, so whatever must outlive a refresh, such as the unfolded history, is kept in the section
 * and not in the content. The card buttons go through _action, which hands the work to
 * lancerSortie.
 */
#include "ui/fidelite/fidelite_client_section.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "ui/fidelite/carte_fidelite_pdf.h"
#include "ui/commun/menu_document.h"
#include "ui/fidelite/fidelite_de.h"
#include "fidelite/fidelite_service.h"
#include "socle/widgets/icones.h"
#include "ui/fidelite/icones_fidelite.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "data/requete_surveillee.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTransform>
#include <QVBoxLayout>

namespace {

// The style sheet is set on this one label, on top of the plain text role.
QLabel *texte(const QString &nom, const QString &contenu, const QString &style)
{
    QLabel *label = texteSimple(nom, Role::texte, contenu);
    label->setStyleSheet(style);
    return label;
}

QString points(qint64 nombre)
{
    return FormatFr::entier(nombre) + QStringLiteral(" pts");
}

// An icon, a title over a grey line, and something at the right end.
QWidget *ligneCompacte(const QPixmap &icone, const QString &titre, const QString &sousTitre, QWidget *fin = nullptr)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("ligne"));
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 4, 0, 4);
    rangee->setSpacing(12);
    // A null pixmap leaves the icon out altogether instead of adding an empty label, so the texts
    // start at the left edge, as in the movement rows.
    if (!icone.isNull()) {
        auto *image = new QLabel;
        image->setObjectName(QStringLiteral("icone"));
        image->setPixmap(icone);
        rangee->addWidget(image, 0, Qt::AlignVCenter);
    }
    auto *textes = new QVBoxLayout;
    textes->setSpacing(0);
    textes->addWidget(texteSimple(QStringLiteral("titre"), Role::texte, titre));
    textes->addWidget(texteSimple(QStringLiteral("sousTitre"), Role::secondaire, sousTitre));
    // The stretch of 1 gives the texts all the spare width, which pushes fin to the right end.
    rangee->addLayout(textes, 1);
    if (fin)
        rangee->addWidget(fin, 0, Qt::AlignVCenter);
    return ligne;
}

QWidget *ligneRecompense(const RecompenseClient &recompense)
{
    // Two looks only: any status other than disponible is shown as used, with a grey tick. A
    // reward whose tier is not known falls back to the title "Récompense".
    const bool disponible = recompense.recompense.statut() == texteDe(ClientRecompenseLocaleStatut::disponible);
    const QPixmap icone = disponible ? icones_fidelite::dessin(icones_fidelite::Forme::cadeau, 20, QColor(couleurs::vert))
                                     : icones::dessin(icones::Forme::valider, 20, QColor(couleurs::gris));
    QWidget *ligne = ligneCompacte(icone, recompense.palier ? recompense.palier->libelle() : QStringLiteral("Récompense"),
                                   disponible ? QStringLiteral("Disponible") : QStringLiteral("Utilisée"));
    // Replaces the name "ligne" given by ligneCompacte, so rewards and movements can be told apart
    // by object name.
    ligne->setObjectName(QStringLiteral("recompense"));
    return ligne;
}

QWidget *ligneMouvement(const MouvementPointsLocal &mouvement)
{
    // The plus sign is added here for zero and above, so 50 reads "+50 pts"; a negative number
    // gets no sign from this code. Any type other than "gain" is labelled as a cancellation. The
    // small figure at the right is the balance after the movement.
    const qint64 nombre = mouvement.points();
    auto *apres = texteSimple(QStringLiteral("apres"), Role::secondaire, QString::number(mouvement.pointsApres()));
    QWidget *ligne = ligneCompacte(QPixmap(), (nombre >= 0 ? QStringLiteral("+") : QString()) + points(nombre),
                                   mouvement.type() == QLatin1String("gain") ? QStringLiteral("Achat")
                                                                             : QStringLiteral("Annulation"),
                                   apres);
    ligne->setObjectName(QStringLiteral("mouvement"));
    return ligne;
}

// Pointing right while the history is folded, down once it is open.
QIcon fleche(bool ouvert)
{
    // The drawing points right; as y grows downwards in Qt, a rotation of 90 turns it clockwise,
    // so it points down.
    const QPixmap pointe = icones::dessin(icones::Forme::fleche, 32, QColor(couleurs::marine));
    return QIcon(ouvert ? pointe.transformed(QTransform().rotate(90)) : pointe);
}

QPushButton *boutonTexte(const QString &nom, const QIcon &icone, const QString &libelle)
{
    auto *bouton = new QPushButton(icone, libelle);
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    // Inside a dialog a push button is auto-default, and Enter in a field could then trigger it;
    // this turns that off.
    bouton->setAutoDefault(false);
    donnerRole(bouton, Role::texte);
    return bouton;
}

} // namespace

// The session must already have its database, which is dereferenced here without a test. The
// section keeps a reference to the session, so the session has to outlive it.
FideliteClientSection::FideliteClientSection(SessionController &session, QString clientUuid, QWidget *parent)
    : QFrame(parent)
    , _session(session)
    , _clientUuid(std::move(clientUuid))
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("fideliteClient"));
    donnerRole(this, Role::carte);
    _disposition->setContentsMargins(12, 12, 12, 12);
    _disposition->setSpacing(8);
    // An explicit hide also keeps the section hidden when its parent is shown; only _relire shows
    // it, once the client has been found.
    hide();
    AppDatabase &db = *session.db();
    const auto &clients = db.clientsLocaux();
    // Set up last, since _relire relies on the layout and on _clientUuid. The rows handed over are
    // ignored: the row is only the signal, and the service reads the balance, rewards and
    // movements together. A change that leaves the client's row alone therefore does not refresh
    // the section.
    _surveillance = db.surveiller(clients, {.condition = clients.uuid().egal(_clientUuid)},
                                  [this](const std::vector<ClientLocal> &) { _relire(); });
}

// Defined here, where RequeteSurveillee is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
FideliteClientSection::~FideliteClientSection() = default;

void FideliteClientSection::_relire()
{
    // None means there is no client to show: the old content is taken out, so that nothing stale
    // remains, and the section hides until a later reading finds the client.
    const std::optional<DetailFideliteClient> detail = fideliteDe(_session).detailClient(_clientUuid);
    if (!detail) {
        if (_contenu) {
            _contenu->setParent(nullptr);
            retirer(_contenu);
            // Cleared so that the next _reconstruire does not retire the same widget a second
            // time.
            _contenu = nullptr;
        }
        hide();
        return;
    }
    _reconstruire(*detail);
    show();
}

void FideliteClientSection::_reconstruire(const DetailFideliteClient &detail)
{
    // Out of the layout now, deleted later: a click may still be running in it.
    if (_contenu) {
        _contenu->setParent(nullptr);
        retirer(_contenu);
    }
    _contenu = new QWidget;
    auto *colonne = new QVBoxLayout(_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    colonne->addWidget(_entete(detail));
    // Decides two things: the card line here and the share and print buttons at the end. A client
    // without a code gets neither.
    const std::optional<QString> code = CarteFidelitePdf::codeDe(detail.client);
    if (code)
        colonne->addWidget(
            texteSimple(QStringLiteral("carte"), Role::secondaire, QStringLiteral("Carte : ") + *code));
    const qint64 solde = detail.client.pointsFidelite();
    // The distance is the threshold minus the balance: with 80 points and a tier at 100, the line
    // ends in "dans 20 pts". When the service finds no next tier, the line is left out.
    if (const auto prochain = fideliteDe(_session).prochainPalier(solde))
        colonne->addWidget(texteSimple(QStringLiteral("prochainPalier"), Role::texte,
                                       QStringLiteral("Prochain palier : ") + prochain->libelle()
                                           + QStringLiteral(" dans ") + points(prochain->seuilPoints() - solde)));
    for (const RecompenseClient &recompense : detail.recompenses)
        colonne->addWidget(ligneRecompense(recompense));
    // No movements, no history block, so the user never unfolds an empty list.
    if (!detail.mouvements.empty())
        colonne->addWidget(_historique(detail));
    if (code)
        colonne->addWidget(_boutons(detail));
    _disposition->addWidget(_contenu);
    // At once, not at the layout's queued show: what was just read can be seen.
    _contenu->show();
}

QWidget *FideliteClientSection::_entete(const DetailFideliteClient &detail) const
{
    auto *entete = new QWidget;
    entete->setObjectName(QStringLiteral("entete"));
    auto *rangee = new QHBoxLayout(entete);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(8);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::badge, 24, QColor(couleurs::marine)));
    rangee->addWidget(icone);
    rangee->addWidget(texte(QStringLiteral("libelleFidelite"), QStringLiteral("Fidélité"),
                            QStringLiteral("font-weight: bold; font-size: 16px;")));
    // The stretch keeps the icon and title on the left and pushes the balance to the right edge.
    rangee->addStretch(1);
    rangee->addWidget(texte(QStringLiteral("solde"), points(detail.client.pointsFidelite()),
                            QStringLiteral("font-weight: bold; font-size: 18px; color: %1;")
                                .arg(QColor(couleurs::vert).name())));
    return entete;
}

QWidget *FideliteClientSection::_historique(const DetailFideliteClient &detail)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("historique"));
    auto *colonne = new QVBoxLayout(section);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // _historiqueOuvert belongs to the section, so a rebuild after new data keeps the history
    // folded or unfolded as the user left it.
    QPushButton *titre = boutonTexte(QStringLiteral("titreHistorique"), fleche(_historiqueOuvert),
                                     QStringLiteral("Historique des points"));
    // The arrow is drawn at 32 and shown at 16, which leaves spare pixels for dense screens.
    titre->setIconSize(QSize(16, 16));
    colonne->addWidget(titre, 0, Qt::AlignLeft);

    auto *mouvements = new QWidget;
    mouvements->setObjectName(QStringLiteral("mouvements"));
    auto *lignes = new QVBoxLayout(mouvements);
    lignes->setContentsMargins(8, 0, 0, 0);
    lignes->setSpacing(0);
    for (const MouvementPointsLocal &mouvement : detail.mouvements)
        lignes->addWidget(ligneMouvement(mouvement));
    mouvements->setVisible(_historiqueOuvert);
    colonne->addWidget(mouvements);
    // The button and the list are captured as plain pointers: both sit in the same block and are
    // deleted with it, and the connection ends with the button.
    connect(titre, &QPushButton::clicked, this, [this, titre, mouvements] {
        _historiqueOuvert = !_historiqueOuvert;
        titre->setIcon(fleche(_historiqueOuvert));
        mouvements->setVisible(_historiqueOuvert);
    });
    return section;
}

QWidget *FideliteClientSection::_boutons(const DetailFideliteClient &detail)
{
    auto *boutons = new QWidget;
    boutons->setObjectName(QStringLiteral("boutonsCarte"));
    auto *rangee = new QHBoxLayout(boutons);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(8);
    const QColor marine(couleurs::marine);
    QPushButton *partager = boutonTexte(QStringLiteral("partagerCarte"), icones::icone(icones::Forme::partager, marine),
                                        QStringLiteral("Partager la carte"));
    QPushButton *imprimer = boutonTexte(QStringLiteral("imprimerCarte"), icones::icone(icones::Forme::imprimer, marine),
                                        QStringLiteral("Imprimer"));
    // Holds its own copy of the client, and each handler copies it again: detail is only a
    // reference passed in for the rebuild, whereas a click comes much later.
    const CarteFidelitePdf carte(detail.client);
    connect(partager, &QPushButton::clicked, this, [this, carte] {
        // The database is asked of the session when the action runs, not when the button is built.
        _action([this, carte] { return carte.partager(this, *_session.db()); });
    });
    connect(imprimer, &QPushButton::clicked, this, [this, carte] {
        _action([this, carte] { return carte.imprimer(this, *_session.db()); });
    });
    // Equal stretch factors make the two buttons share the width evenly.
    rangee->addWidget(partager, 1);
    rangee->addWidget(imprimer, 1);
    return boutons;
}

void FideliteClientSection::_action(std::function<QCoro::Task<>()> action)
{
    // Passes the window rather than the section, and as a QPointer, which turns null if that
    // window is destroyed while the action is still running.
    lancerSortie(QPointer<QWidget>(window()), std::move(action));
}
