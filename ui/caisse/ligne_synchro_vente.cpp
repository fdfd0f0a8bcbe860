/*
 * Shows one sale's sync state as an icon and a coloured text. The constructor builds the labels,
 * then starts a watch on the outbox row with the given operation uuid. Each result of the watch
 * goes to _afficher, which sets icon, text, width and colour together.
 */
#include "ui/caisse/ligne_synchro_vente.h"

#include "data/app_database.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"
#include "data/requete_surveillee.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

// A wrapped label asks for little width: the line takes its text's own
// width up to this, then wraps.
constexpr int largeurMax = 460;

} // namespace

LigneSynchroVente::LigneSynchroVente(AppDatabase &db, const QString &opUuid, QWidget *parent)
    : QWidget(parent)
    , _icone(new QLabel)
    , _texte(new QLabel)
{
    setObjectName(QStringLiteral("ligneSynchro"));
    _icone->setObjectName(QStringLiteral("iconeSynchro"));
    _texte->setObjectName(QStringLiteral("texteSynchro"));
    // The text can carry the server's message, which must appear literally and not be read as rich
    // text.
    _texte->setTextFormat(Qt::PlainText);
    _texte->setWordWrap(true);
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 4, 0, 4);
    rangee->setSpacing(8);
    // Equal stretches on both sides keep icon and text together in the middle.
    rangee->addStretch();
    rangee->addWidget(_icone);
    rangee->addWidget(_texte);
    rangee->addStretch();
    const auto &operations = db.outboxOps();
    // Started last, since its callback writes to both labels. The member holds the watch for as
    // long as the line exists.
    _surveillance = db.surveiller(operations, {.condition = operations.opUuid().egal(opUuid), .limite = 1},
                                  [this](const std::vector<OutboxOp> &lignes) {
                                      _afficher(lignes.empty() ? std::nullopt : std::optional(lignes.front()));
                                  });
}

// Defined here because the unique_ptr needs the complete RequeteSurveillee type to delete it, and
// the header only declares it.
LigneSynchroVente::~LigneSynchroVente() = default;

void LigneSynchroVente::_afficher(const std::optional<OutboxOp> &operation)
{
    // A missing row takes the waiting state, so the refused branch below only dereferences an
    // operation that exists. States other than confirmed and refused keep the waiting look.
    const QString etat = operation ? operation->etat() : texteDe(OutboxOpEtat::en_attente);
    icones::Forme forme = icones::Forme::nuageEnvoi;
    QRgb couleur = couleurs::marine;
    QString texte = QStringLiteral("Enregistrée sur cet appareil - envoi en attente");
    if (etat == texteDe(OutboxOpEtat::confirme)) {
        forme = icones::Forme::nuageValide;
        couleur = couleurs::vert;
        texte = QStringLiteral("Enregistrée sur le serveur");
    } else if (etat == texteDe(OutboxOpEtat::rejete)) {
        forme = icones::Forme::erreur;
        couleur = couleurs::rouge;
        texte = QStringLiteral("Refusée par le serveur : ") + operation->message().value_or(QString());
    }
    _icone->setPixmap(icones::dessin(forme, 20, QColor(couleur)));
    _texte->setText(texte);
    // A text 300 pixels wide gets a minimum of 302 and stays on one line; one of 700 gets 460 and
    // wraps.
    _texte->setMinimumWidth(std::min(_texte->fontMetrics().horizontalAdvance(texte) + 2, largeurMax));
    _texte->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleur).name()));
}
