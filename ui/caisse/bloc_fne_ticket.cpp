/*
 * Shows one sale's certification state as a single box and draws it anew from each state the watch
 * delivers. The constructor settles what the company and the user may do, then starts watching the
 * sale; the watch calls _afficher, which drops the former box, builds the next one and lets
 * _actions add a button when one applies. The buttons only send a request through the service and
 * leave the box alone, so a new look comes only by way of the watch.
 */
#include "ui/caisse/bloc_fne_ticket.h"

#include "fne/fne_service.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "ui/fne/fne_de.h"
#include "ui/commun/executer.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "data/requete_surveillee.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A given colour changes the role as well: the label then takes the ordinary text role and its own
// colour, while without one it stays in the secondary role.
QLabel *texte(const QString &nom, const QString &contenu, std::optional<QRgb> couleur = std::nullopt)
{
    QLabel *label = texteSimple(nom, couleur ? Role::texte : Role::secondaire, contenu);
    if (couleur)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(*couleur).name()));
    return label;
}

} // namespace

BlocFneTicket::BlocFneTicket(SessionController &session, QString venteUuid, bool venteValide, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _venteUuid(std::move(venteUuid))
    , _venteValide(venteValide)
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("blocFne"));
    _disposition->setContentsMargins(0, 0, 0, 0);
    FneService &fne = fneDe(session);
    // Read once, here: a right or a setting changed while the block lives is not seen until it is
    // built again.
    _contexte = {.configure = fne.estConfigure(),
                 .peutCertifier = fne.aUnDroit({droits::vente_create, droits::comptabilite_config}),
                 .peutAvoir = fne.aUnDroit({droits::ventes_annuler, droits::comptabilite_config})};
    // Started last, because _afficher reads _contexte and _disposition. The callback holds a bare
    // pointer to the block, and the handle kept in _surveillance belongs to the block too.
    _surveillance = fne.observerVente(_venteUuid, [this](const EtatFneVente &etat) { _afficher(etat); });
}

// Defined here, where RequeteSurveillee is a complete type: the header only declares it, and the
// unique_ptr needs the whole type to delete it.
BlocFneTicket::~BlocFneTicket() = default;

void BlocFneTicket::_afficher(const EtatFneVente &etat)
{
    // Detaching the old box takes it out of the layout at once, so two boxes are never stacked.
    // The pointer is cleared because the early return below leaves the block without any box.
    if (_boite) {
        _boite->setParent(nullptr);
        retirer(_boite);
        _boite = nullptr;
    }
    const bool certifiee = etat.certification.has_value();
    // A certificate or a refusal already received stays on show even when the company has no
    // certification set up.
    if (!certifiee && !etat.erreur && !_contexte.configure) {
        hide();
        return;
    }
    _boite = new QWidget;
    _boite->setObjectName(QStringLiteral("boiteFne"));
    _boite->setAttribute(Qt::WA_StyledBackground);
    // The rule names the box by its id; without that selector the labels inside would get the
    // border and the background too.
    _boite->setStyleSheet(QStringLiteral("#boiteFne { background: %1; border: 1px solid %2; border-radius: 8px; }")
                              .arg(texteCss(certifiee ? couleurs::voile::succes : couleurs::fond),
                                   QColor(certifiee ? couleurs::vert : couleurs::bordure).name()));
    auto *rangee = new QHBoxLayout(_boite);
    rangee->setContentsMargins(12, 10, 12, 10);
    rangee->setSpacing(10);
    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("iconeFne"));
    icone->setPixmap(certifiee ? icones::dessin(icones::Forme::succes, 22, QColor(couleurs::vert))
                               : icones::dessin(icones::Forme::info, 22, QColor(couleurs::gris)));
    rangee->addWidget(icone, 0, Qt::AlignTop);
    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(4);
    QLabel *titre = texteSimple(QStringLiteral("titreFne"), Role::texte, QStringLiteral("Facture normalisée (FNE)"));
    titre->setStyleSheet(QStringLiteral("font-weight: bold;"));
    colonne->addWidget(titre);
    // The order of the branches decides which state wins. A refusal followed by a new request has
    // both erreur and enAttente set, and shows as waiting; the refusal is worded only when nothing
    // is pending and no result is missing.
    if (certifiee) {
        colonne->addWidget(texte(QStringLiteral("etatFne"),
                                 QStringLiteral("Certifiée : ") + etat.certification->reference().value_or(QString()),
                                 couleurs::texteChip));
        colonne->addWidget(
            texte(QStringLiteral("noteFne"),
                  QStringLiteral("La référence et le QR code figurent sur le ticket imprimé ou partagé.")));
        if (etat.avoir)
            colonne->addWidget(texte(QStringLiteral("avoirFne"),
                                     QStringLiteral("Avoir émis : ") + etat.avoir->reference().value_or(QString()),
                                     couleurs::rouge));
    } else if (etat.enAttente) {
        colonne->addWidget(texte(QStringLiteral("etatFne"),
                                 QStringLiteral("Demande envoyée : la certification est faite à la prochaine "
                                                "synchronisation (connexion requise)."),
                                 couleurs::attente));
    } else if (etat.resultatManquant) {
        colonne->addWidget(texte(QStringLiteral("etatFne"), EtatFneVente::texteResultatManquant(), couleurs::rouge));
    } else if (!etat.erreur) {
        colonne->addWidget(
            texte(QStringLiteral("etatFne"), QStringLiteral("Cette vente n'est pas encore certifiée."), couleurs::texteChip));
    } else {
        // The message comes first, then the error code, and with neither the sentence ends after
        // its colon.
        const QString raison = etat.erreur->messageErreur().value_or(etat.erreur->codeErreur().value_or(QString()));
        colonne->addWidget(
            texte(QStringLiteral("etatFne"), QStringLiteral("Dernière tentative refusée : ") + raison, couleurs::rouge));
    }
    if (QWidget *actions = _actions(etat))
        colonne->addWidget(actions);
    rangee->addLayout(colonne, 1);
    _disposition->addWidget(_boite);
    // Undoes the hide() of an earlier state. The block must have a parent by now, or it would open
    // as a window of its own.
    show();
    _boite->show();
}

// Gives back at most one button, since certifying needs an uncertified sale and the credit note a
// certified one. A waiting request or a missing result rules out both, so no second request leaves
// while the first is unsettled. A certified sale without credit note, with nothing pending, gives
// only the credit note button, and only to a user with that right. Null means no row at all;
// otherwise the widget has no parent until the caller adds it.
QWidget *BlocFneTicket::_actions(const EtatFneVente &etat)
{
    const bool certifiee = etat.certification.has_value();
    const bool enCours = etat.enAttente || etat.resultatManquant;
    const bool certifier = !certifiee && !enCours && _venteValide && _contexte.configure && _contexte.peutCertifier;
    const bool avoir = certifiee && !etat.avoir && !enCours && _contexte.peutAvoir;
    if (!certifier && !avoir)
        return nullptr;
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("actionsFne"));
    auto *rangee = new QHBoxLayout(actions);
    rangee->setContentsMargins(0, 4, 0, 0);
    if (certifier) {
        auto *bouton = new QPushButton(etat.erreur ? QStringLiteral("Réessayer la certification")
                                                   : QStringLiteral("Certifier (FNE)"));
        bouton->setObjectName(QStringLiteral("certifierFne"));
        bouton->setCursor(Qt::PointingHandCursor);
        // Keeps Enter in a surrounding dialog from pressing the button by default; the credit note
        // button does the same.
        bouton->setAutoDefault(false);
        donnerRole(bouton, Role::primaire);
        connect(bouton, &QPushButton::clicked, this, &BlocFneTicket::_certifier);
        rangee->addWidget(bouton);
    }
    if (avoir) {
        auto *bouton = new QPushButton(QStringLiteral("Émettre un avoir"));
        bouton->setObjectName(QStringLiteral("avoirFneBouton"));
        bouton->setCursor(Qt::PointingHandCursor);
        bouton->setAutoDefault(false);
        donnerRole(bouton, Role::contour);
        bouton->setStyleSheet(QStringLiteral("color: %1; border-color: %1;").arg(QColor(couleurs::rouge).name()));
        connect(bouton, &QPushButton::clicked, this, &BlocFneTicket::_emettreAvoir);
        rangee->addWidget(bouton);
    }
    rangee->addStretch(1);
    return actions;
}

void BlocFneTicket::_certifier()
{
    const QString vente = _venteUuid;
    executer(this, _session, [&] { fneDe(_session).certifierVente(vente); },
             QStringLiteral("Certification demandée."));
}

// Tests nothing again: the button exists only if the last state drawn allowed a credit note, so
// the conditions are those of that drawing.
void BlocFneTicket::_emettreAvoir()
{
    const QString vente = _venteUuid;
    executer(this, _session, [&] { fneDe(_session).genererAvoir(vente); }, QStringLiteral("Avoir demandé."));
}
