/*
 * Builds the card of one refused outbox row and carries out the choices it offers. The constructor
 * reads what it shows from the row, turning its type and refusal code into French through
 * libelleOperation and conseilRefus, and afterwards keeps just the row's id and a guarded pointer
 * to the service. Resending and abandoning go through that service and leave the card itself
 * untouched: the page that owns the card watches the outbox and redraws its list once the row is
 * no longer refused.
 */
#include "ui/synchro/carte_refus.h"

#include "socle/widgets/action_page.h"
#include "core/api_v1.h"
#include "data/app_database.h"
#include "socle/widgets/confirmer.h"
#include "ui/synchro/heure_courte.h"
#include "socle/widgets/icones.h"
#include "ui/synchro/libelles_refus.h"
#include "socle/widgets/navigateur.h"
#include "ui/synchro/partage.h"
#include "socle/widgets/snack.h"
#include "sync/sync_service.h"
#include "sync/payload_sans_secrets.h"
#include "socle/widgets/texte_simple.h"
#include "socle/theme/orvantis_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *bouton(const QString &nom, const QString &texte, Role role, icones::Forme forme, QColor couleur)
{
    // Created without a parent: the button gets its owner when the layout it is put in is
    // installed on the card's frame.
    auto *resultat = new QPushButton(texte);
    resultat->setObjectName(nom);
    resultat->setIcon(icones::icone(forme, couleur));
    donnerRole(resultat, role);
    return resultat;
}

} // namespace

CarteRefus::CarteRefus(const OutboxOp &operation, SyncService &service, PartageTexte &partage, QWidget *parent)
    : QWidget(parent)
    , _id(operation.id())
    , _service(&service)
{
    setObjectName(QStringLiteral("carteRefus"));
    auto *cadre = new QFrame;
    cadre->setProperty("role", QStringLiteral("carte"));

    auto *entete = new QHBoxLayout;
    entete->setSpacing(10);
    auto *symbole = new QLabel;
    symbole->setPixmap(icones::dessin(icones::Forme::erreur, 22, QColor(couleurs::rouge)));
    entete->addWidget(symbole);
    QLabel *libelle = texteSimple(QStringLiteral("libelle"), Role::texte, libelleOperation(operation.type()));
    libelle->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    entete->addWidget(libelle, 1);
    if (operation.termineLe()) {
        QLabel *heure = texteSimple(QStringLiteral("heure"), Role::petit, heureCourte(*operation.termineLe()));
        heure->setWordWrap(false);
        entete->addWidget(heure);
    }

    // Sent again as stored, it would carry the mask in place of the secret: only abandon remains.
    const std::optional<QString> nonRenvoyable = SyncService::motifNonRenvoyable(operation);
    auto *boutons = new QHBoxLayout;
    boutons->setSpacing(8);
    if (!nonRenvoyable) {
        QPushButton *renvoyer = bouton(QStringLiteral("renvoyer"), QStringLiteral("Renvoyer"), Role::primaire,
                                       icones::Forme::renvoyer, QColor(couleurs::surCouleur));
        QPushButton *details = bouton(QStringLiteral("details"), QStringLiteral("Détails"), Role::contour,
                                      icones::Forme::partager, QColor(couleurs::marine));
        boutons->addWidget(renvoyer);
        boutons->addWidget(details);
        connect(renvoyer, &QPushButton::clicked, this, [this] { _renvoyer(); });
        // The text is built now, while the row is at hand, and copied into the slot. The sharer is
        // held by reference, so it must outlive the card.
        connect(details, &QPushButton::clicked, this,
                [this, &partage, texte = texteDetails(operation)] { partage.partager(this, texte, sujetDetails); });
    }
    QPushButton *abandonner = bouton(QStringLiteral("abandonner"), QStringLiteral("Abandonner"), Role::texte,
                                     icones::Forme::supprimer, QColor(couleurs::rouge));
    abandonner->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::rouge).name()));
    // The stretch keeps Abandonner at the right edge, whether or not the two other buttons stand
    // before it.
    boutons->addStretch();
    boutons->addWidget(abandonner);
    connect(abandonner, &QPushButton::clicked, this, [this] { _abandonner(); });

    auto *contenu = new QVBoxLayout(cadre);
    contenu->setContentsMargins(16, 14, 16, 12);
    contenu->setSpacing(8);
    contenu->addLayout(entete);
    // The default advice, given for an unlisted or missing code, points to the server's message
    // below it, so the advice has to be laid out first.
    contenu->addWidget(texteSimple(QStringLiteral("conseil"), Role::texte,
                                   conseilRefus(operation.codeErreur().value_or(QString()))));
    if (const QString message = operation.message().value_or(QString()); !message.isEmpty())
        contenu->addWidget(texteSimple(QStringLiteral("serveur"), Role::secondaire, QStringLiteral("Serveur : ") + message));
    if (nonRenvoyable)
        contenu->addWidget(texteSimple(QStringLiteral("nonRenvoyable"), Role::erreur, *nonRenvoyable));
    contenu->addLayout(boutons);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(cadre);
}

// Puts type, code, message and payload on labelled lines; a missing code or message leaves its
// label with nothing after it. Masking comes before parsing, so the indented form and the raw
// fallback both derive from the masked text. The last argument of parse turns exceptions off:
// broken JSON comes back as discarded instead of throwing. A payload {"a":1} is shown on three
// lines, its member indented by two spaces.
QString CarteRefus::texteDetails(const OutboxOp &operation)
{
    // Shared outside the program: no secret in it, whatever the row holds.
    const QString stocke = payload_sans_secrets::masquer(operation.payload());
    const Json donnees = Json::parse(stocke.toStdString(), nullptr, false);
    // A payload that does not read is shown as it is stored.
    const QString lisible = donnees.is_discarded() ? stocke : QString::fromStdString(donnees.dump(2));
    return QStringLiteral("Opération refusée : ") + operation.type() + QLatin1Char('\n') + QStringLiteral("Code : ")
           + operation.codeErreur().value_or(QString()) + QLatin1Char('\n') + QStringLiteral("Message : ")
           + operation.message().value_or(QString()) + QLatin1Char('\n') + QStringLiteral("Données : ") + lisible;
}

void CarteRefus::_renvoyer()
{
    // Taken before the row changes state: that change can make the page drop this card, and the
    // snack bar needs a widget that is still on screen.
    QWidget *fenetre = window();
    lancerAction(this, [service = _service, id = _id, fenetre = QPointer<QWidget>(fenetre)]() -> QCoro::Task<> {
        if (!service)
            co_return;
        service->reessayerOperation(id);
        afficherSnack(fenetre, QStringLiteral("Opération remise dans la file d'envoi."));
    });
}

void CarteRefus::_abandonner()
{
    // The coroutine holds guarded pointers and a copy of the id because the card or the service
    // can go away while the question waits for its answer.
    lancerAction(this, [carte = QPointer<QWidget>(this), service = _service, id = _id]() -> QCoro::Task<> {
        const bool confirme = co_await confirmer(carte, QStringLiteral("Abandonner cette opération ?"),
                                                 QStringLiteral("Elle sera définitivement supprimée de cet appareil."),
                                                 QStringLiteral("Abandonner"));
        // Checked after the wait, not before: the row is deleted only if the user agreed, the card
        // is still displayed and the service still exists.
        if (confirme && estAffichee(carte) && service)
            service->abandonnerOperation(id);
    });
}
