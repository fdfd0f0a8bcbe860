/*
 * Supplies treasury pages with service objects on the session's database and with ready-made
 * widgets for their lists. service and saisie both go through base, which refuses to go on without
 * a database. tuile and ligne return widgets without a parent, so the caller must place them in a
 * layout or delete them. Their outer widget takes the name the caller gives, while the parts
 * inside carry fixed names such as "titre" or "montant", the same from one row or tile to the
 * next.
 */
#include "ui/commun/pieces_tresorerie.h"

#include "domain/format_fr.h"
#include "domain/monnaie.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"
#include "tresorerie/tresorerie_generale_service.h"
#include "tresorerie/versement_service.h"
#include "ui/commun/affichage_brouillard.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace pieces_tresorerie {

namespace {

// A row that runs its action on a click.
class LigneCliquable : public QWidget
{
public:
    // Needs a callable that is set, since calling an empty std::function throws; ligne builds this
    // row only when it has one.
    explicit LigneCliquable(std::function<void()> ouvrir)
        : _ouvrir(std::move(ouvrir))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *evenement) override
    {
        // The widget pressed keeps the mouse until release, so a press let go outside the row
        // still arrives here; the rect test makes that a cancelled click.
        if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()))
            _ouvrir();
    }

private:
    std::function<void()> _ouvrir;
};

} // namespace

namespace {

AppDatabase &base(SessionController &session)
{
    AppDatabase *db = session.db();
    // A missing database becomes an exception here, so that the callers can work with a reference.
    if (!db)
        throw std::logic_error("aucune société ouverte");
    return *db;
}

} // namespace

TresorerieGenerale service(SessionController &session)
{
    return TresorerieGenerale(base(session));
}

VersementSaisie saisie(SessionController &session)
{
    // The clock and the uuid source are passed as functions to call, not as values read here.
    return VersementSaisie(base(session), &QDateTime::currentDateTime, &SessionController::uuidV4);
}

QString heure(const QDateTime &moment)
{
    return FormatFr::dateHeure(moment);
}

QString libelleType(const QString &type)
{
    static const QHash<QString, QString> libelles = {
        {QStringLiteral("initialisation"), QStringLiteral("Initialisation")},
        {QStringLiteral("approvisionnement"), QStringLiteral("Approvisionnement")},
        {QStringLiteral("retrait"), QStringLiteral("Retrait")},
        {QStringLiteral("depot"), QStringLiteral("Dépôt")},
        {QStringLiteral("restitution"), QStringLiteral("Restitution")},
        {QStringLiteral("transfert_entrant"), QStringLiteral("Transfert reçu")},
        {QStringLiteral("transfert_sortant"), QStringLiteral("Transfert envoyé")},
    };
    const auto trouve = libelles.constFind(type);
    if (trouve != libelles.cend())
        return *trouve;
    // An unlisted type is made readable rather than hidden: "frais_divers" would show as "frais
    // divers". The copy is needed because replace changes the string in place.
    QString texte = type;
    return texte.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QLabel *titreSection(const QString &nom, const QString &texte)
{
    QLabel *titre = texteSimple(nom, Role::titre, texte);
    titre->setContentsMargins(0, 16, 0, 4);
    return titre;
}

QWidget *bandeauAJour(const std::optional<QDateTime> &misAJourLe)
{
    return affichage_brouillard::aJour(misAJourLe);
}

QWidget *indisponible()
{
    return affichage_brouillard::indisponible();
}

QWidget *tuile(const QString &nom, const QString &libelle, qint64 montant, const Monnaie &monnaie)
{
    auto *cadre = new QWidget;
    cadre->setObjectName(nom);
    // A plain QWidget does not paint a style sheet border without this attribute.
    cadre->setAttribute(Qt::WA_StyledBackground);
    cadre->setFixedWidth(170);
    // Selecting by name keeps the border off the labels inside, so nom must be a valid style sheet
    // identifier.
    cadre->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 8px; }")
                             .arg(nom, QColor(couleurs::bordure).name()));
    auto *disposition = new QVBoxLayout(cadre);
    disposition->setContentsMargins(12, 8, 12, 8);
    disposition->addWidget(texteSimple(QStringLiteral("libelle"), Role::petit, libelle));
    QLabel *valeur = texteSimple(QStringLiteral("montant"), Role::texte, monnaie.formater(montant));
    valeur->setStyleSheet(QStringLiteral("font-weight: 700;"));
    disposition->addWidget(valeur);
    return cadre;
}

QWidget *ligne(const QString &nom, const Ligne &contenu, std::function<void()> ouvrir)
{
    // Without a callback the row is a plain widget, with no hand cursor and no reaction to clicks.
    QWidget *rangee = ouvrir ? new LigneCliquable(std::move(ouvrir)) : new QWidget;
    rangee->setObjectName(nom);
    auto *disposition = new QHBoxLayout(rangee);
    // retrait shifts the whole row, icon included: 16 gives a left margin of 24.
    disposition->setContentsMargins(8 + contenu.retrait, 6, 8, 6);
    disposition->setSpacing(12);
    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    icone->setPixmap(icones::dessin(contenu.icone, 24, contenu.couleurIcone));
    disposition->addWidget(icone, 0, Qt::AlignTop);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    QLabel *titre = texteSimple(QStringLiteral("titre"), Role::texte, contenu.titre);
    if (contenu.titreGras)
        titre->setStyleSheet(QStringLiteral("font-weight: 700;"));
    textes->addWidget(titre);
    if (!contenu.sousTitre.isEmpty())
        textes->addWidget(texteSimple(QStringLiteral("sousTitre"), Role::secondaire, contenu.sousTitre));
    // The stretch of 1 gives the texts the spare width, which pushes the end column to the right
    // edge.
    disposition->addLayout(textes, 1);
    // The column is built when either text is there, so a row with sousFin alone still shows it.
    if (!contenu.fin.isEmpty() || !contenu.sousFin.isEmpty()) {
        auto *fin = new QVBoxLayout;
        fin->setSpacing(2);
        if (!contenu.fin.isEmpty())
            fin->addWidget(affichage_brouillard::texteFin(QStringLiteral("fin"), contenu.fin, true, contenu.finRouge), 0,
                           Qt::AlignRight);
        if (!contenu.sousFin.isEmpty()) {
            QLabel *sousFin = texteSimple(QStringLiteral("sousFin"), Role::petit, contenu.sousFin);
            sousFin->setWordWrap(false);
            fin->addWidget(sousFin, 0, Qt::AlignRight);
        }
        disposition->addLayout(fin);
    }
    return rangee;
}

} // namespace pieces_tresorerie
