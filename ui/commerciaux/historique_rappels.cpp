/*
 * Shows a folding section with the reminders sent about one document. The constructor builds a
 * checkable header and a body, both hidden, then sets a watch on that document's reminders. Each
 * list the watch delivers goes to _afficher, which throws the old rows away and builds new ones.
 * The header's checked state is the only record of whether the user folded the section, so a
 * rebuild leaves the fold as it was.
 */
#include "ui/commerciaux/historique_rappels.h"

#include "ui/commerciaux/date_rappel.h"
#include "commerciaux/documents_service.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "data/requete_surveillee.h"
#include "session/services_societe.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

HistoriqueRappels::HistoriqueRappels(SessionController &session, const QString &documentUuid, QWidget *parent)
    : QWidget(parent)
    , _entete(new QToolButton)
    , _corps(new QWidget)
    , _lignes(new QVBoxLayout(_corps))
{
    setObjectName(QStringLiteral("historiqueRappels"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    _entete->setObjectName(QStringLiteral("enteteRappels"));
    _entete->setCheckable(true);
    _entete->setChecked(true);
    _entete->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _entete->setArrowType(Qt::DownArrow);
    _entete->setAutoRaise(true);
    _entete->setCursor(Qt::PointingHandCursor);
    _entete->setStyleSheet(QStringLiteral("QToolButton { font-weight: 700; background: transparent; border: none; color: %1; }")
                               .arg(QColor(couleurs::texteChip).name()));
    connect(_entete, &QToolButton::toggled, this, [this](bool ouvert) {
        _corps->setVisible(ouvert);
        _entete->setArrowType(ouvert ? Qt::DownArrow : Qt::RightArrow);
    });
    disposition->addWidget(_entete);
    _lignes->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_corps);
    // Both parts start hidden, so the section takes no room until _afficher receives at least one
    // reminder; with no services it stays that way.
    _entete->setVisible(false);
    _corps->setVisible(false);
    // The watch is kept in a member because its callback holds this: the two must have the same
    // lifetime.
    if (ServicesSociete *services = session.services())
        _surveillance = services->documents.observerRappels(
            [this](const std::vector<RappelClientLocal> &rappels) { _afficher(rappels); }, documentUuid);
}

// Defined here rather than in the header, where RequeteSurveillee is only declared: the unique_ptr
// needs the complete type to destroy it.
HistoriqueRappels::~HistoriqueRappels() = default;

void HistoriqueRappels::_afficher(const std::vector<RappelClientLocal> &rappels)
{
    // takeAt gives up the layout item but not the widget it holds, so each is disposed of
    // separately.
    while (QLayoutItem *element = _lignes->takeAt(0)) {
        if (QWidget *ancien = element->widget())
            retirer(ancien);
        delete element;
    }
    _entete->setVisible(!rappels.empty());
    // The body needs both conditions: a reminder that arrives while the section is folded changes
    // the count in the header without unfolding it.
    _corps->setVisible(!rappels.empty() && _entete->isChecked());
    _entete->setText(QStringLiteral("Rappels envoyés (") + QString::number(rappels.size()) + QStringLiteral(")"));
    for (const RappelClientLocal &rappel : rappels) {
        auto *ligne = new QWidget;
        ligne->setObjectName(QStringLiteral("rappel"));
        auto *rangee = new QHBoxLayout(ligne);
        auto *cloche = new QLabel;
        cloche->setPixmap(icones::dessin(icones::Forme::courrierNonLu, 20, QColor(couleurs::marine)));
        rangee->addWidget(cloche);
        auto *textes = new QVBoxLayout;
        textes->addWidget(texteSimple(QStringLiteral("titre"), Role::texte, rappel.canal()));
        QString detail = dateRappel(rappel.envoyeLe());
        // A missing message and an empty one are treated alike, leaving the date alone; the
        // dereference is reached only when there is a value.
        if (!rappel.message().value_or(QString()).isEmpty())
            detail += QLatin1Char('\n') + *rappel.message();
        textes->addWidget(texteSimple(QStringLiteral("sousTitre"), Role::petit, detail));
        rangee->addLayout(textes, 1);
        _lignes->addWidget(ligne);
    }
}
