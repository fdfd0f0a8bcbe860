/*
 * Shows a sheet where the user adjusts a payment reminder, picks a channel and attaches files,
 * then sends and records it. The sheet only gathers choices; rappeler opens it, reads them once it
 * is accepted, shares the message with the invoice and attachments, and finally stores the
 * reminder. A phone call skips the sharing and is only recorded. The page is checked again after
 * each wait.
 */
#include "ui/commerciaux/feuille_rappel.h"

#include "ui/commun/modale.h"
#include "domain/format_fr.h"
#include "ui/commun/partage_fichiers.h"
#include "ui/commun/sortie_document.h"
#include "ui/commerciaux/documents_de.h"
#include "commerciaux/documents_service.h"
#include "documents/fichier_prive.h"
#include "ui/commun/executer.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "socle/theme/orvantis_theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

// These codes are what canal returns and what is stored with the reminder. Their position doubles
// as the button id and as the index into the labels built in the constructor, so both lists must
// keep the same order and length.
const QStringList FeuilleRappel::canaux{QStringLiteral("whatsapp"), QStringLiteral("sms"), QStringLiteral("email"),
                                        QStringLiteral("appel"), QStringLiteral("autre")};

FeuilleRappel::FeuilleRappel(const Impaye &item, const QString &message, PartageFichiers &fichiers, QWidget *parent)
    : QDialog(parent)
    , _fichiers(fichiers)
    , _message(new QPlainTextEdit(message))
    , _canaux(new QButtonGroup(this))
    , _joindreBouton(new QPushButton(icones::icone(icones::Forme::trombone, QColor(couleurs::marine)), QString()))
    , _envoyer(new QPushButton)
{
    setObjectName(QStringLiteral("feuilleRappel"));
    auto *racine = new QVBoxLayout(this);
    auto *defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    defilement->setWidget(contenu);
    racine->addWidget(defilement);

    auto *destinataire = texteSimple(QStringLiteral("destinataire"), Role::texte, QStringLiteral("Rappel à ") + item.client);
    destinataire->setStyleSheet(QStringLiteral("font-weight: 700;"));
    colonne->addWidget(destinataire);
    // The phone number is optional; without it the sheet shows no line for it.
    if (item.telephone) {
        auto *telephone = texteSimple(QStringLiteral("telephone"), Role::petit, *item.telephone);
        telephone->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
        colonne->addWidget(telephone);
    }
    colonne->addWidget(texteSimple(QStringLiteral("libelleMessage"), Role::petit, QStringLiteral("Message")));
    _message->setObjectName(QStringLiteral("message"));
    _message->setFixedHeight(_message->fontMetrics().lineSpacing() * 5 + 16);
    colonne->addWidget(_message);

    const QStringList libelles{QStringLiteral("WhatsApp"), QStringLiteral("SMS"), QStringLiteral("E-mail"),
                               QStringLiteral("Appel"), QStringLiteral("Autre")};
    auto *choix = new QHBoxLayout;
    for (qsizetype i = 0; i < canaux.size(); ++i) {
        auto *canal = new QPushButton(libelles[i]);
        canal->setObjectName(QStringLiteral("canal_") + canaux[i]);
        canal->setCheckable(true);
        donnerRole(canal, Role::chip);
        _canaux->addButton(canal, int(i));
        choix->addWidget(canal);
    }
    // A button group is exclusive by default, so one channel stays checked from here on. Checking
    // by code does not emit idClicked, hence the explicit _majEnvoi at the end of the constructor.
    _canaux->button(0)->setChecked(true);
    connect(_canaux, &QButtonGroup::idClicked, this, &FeuilleRappel::_majEnvoi);
    colonne->addLayout(choix);

    _joindreBouton->setObjectName(QStringLiteral("joindre"));
    donnerRole(_joindreBouton, Role::contour);
    connect(_joindreBouton, &QPushButton::clicked, this, &FeuilleRappel::_joindre);
    colonne->addWidget(_joindreBouton);

    _envoyer->setObjectName(QStringLiteral("envoyer"));
    donnerRole(_envoyer, Role::primaire);
    _envoyer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(_envoyer, &QPushButton::clicked, this, &QDialog::accept);
    colonne->addWidget(_envoyer);
    _majEnvoi();
}

QString FeuilleRappel::message() const
{
    return _message->toPlainText();
}

QString FeuilleRappel::canal() const
{
    // checkedId is -1 when nothing is checked; value then falls back to the first channel,
    // "whatsapp".
    return canaux.value(_canaux->checkedId(), canaux.front());
}

// Brings both buttons in line with the current choices: the send button's text and icon depend on
// whether the channel is a call, the attach button's text on the number of files. Call it after
// either changes.
void FeuilleRappel::_majEnvoi()
{
    const bool appel = canal() == QLatin1String("appel");
    _envoyer->setText(appel ? QStringLiteral("Enregistrer l'appel") : QStringLiteral("Envoyer le rappel"));
    _envoyer->setIcon(icones::icone(appel ? icones::Forme::support : icones::Forme::renvoyer, QColor(couleurs::surCouleur)));
    _joindreBouton->setText(_pieces.isEmpty() ? QStringLiteral("Joindre des fichiers")
                                              : FormatFr::nombre(_pieces.size(), QStringLiteral("fichier joint"), QStringLiteral("fichiers joints")));
}

void FeuilleRappel::_joindre()
{
    // Each pick adds to the files already chosen, so several folders can be combined; a file
    // picked twice is listed twice.
    _pieces += _fichiers.choisir(this);
    _majEnvoi();
}

// The item, currency, file service and invoice function are taken by value so they live in the
// coroutine while it waits. The page and session are not copied: the page is watched through a
// QPointer, and the session must outlive the call.
QCoro::Task<> rappeler(QWidget *page, SessionController &session, Impaye item, Monnaie monnaie,
                       std::shared_ptr<PartageFichiers> fichiers, FactureEnPdf facture)
{
    const QPointer<QWidget> moi(page);
    const QString entreprise = session.societeNom().value_or(QStringLiteral("Notre entreprise"));
    // The sheet belongs to the page's window, not to the page itself, and its initial message is
    // composed from the item, the currency and the company name.
    QPointer<FeuilleRappel> feuille(
        new FeuilleRappel(item, DocumentsService::texteRappel(item, monnaie, entreprise), *fichiers, page->window()));
    if (co_await modale(feuille) != FinModale::acceptee || !estAffichee(moi))
        co_return;
    // The choices are copied out at once, before the further waits, so nothing below depends on
    // the sheet still existing.
    const QString canal = feuille->canal();
    const QString message = feuille->message();
    const QStringList pieces = feuille->pieces();

    if (canal != QLatin1String("appel")) {
        std::optional<PieceFacture> piece;
        // The function may be empty, and may itself return nothing; in both cases the reminder
        // goes out without an invoice.
        if (facture)
            piece = facture();
        if (pieces.isEmpty()) {
            // The share dialog carries one file at most, and the subject.
            Partage partage{.octets = piece ? piece->pdf : QByteArray(),
                            .nomFichier = piece ? piece->nomFichier : QString(),
                            .texte = message,
                            .sujet = QStringLiteral("Rappel de paiement")};
            co_await partager(page, std::move(partage));
        } else {
            QStringList envoi;
            // Sharing several files works with paths, so the PDF held in memory is first written
            // to a private file. It comes first in the list, ahead of the user's attachments.
            if (piece)
                envoi << ecrireFichierPrive(piece->nomFichier, piece->pdf);
            envoi += pieces;
            fichiers->partager(page, envoi, message);
        }
        // The page may have closed during the sharing; the reminder is then not recorded, since
        // executer needs the page.
        if (!estAffichee(moi))
            co_return;
    }
    // Reached directly for a call and after the sharing for the other channels. The text stored is
    // the one edited in the sheet, not the one first proposed.
    executer(page, session,
             [&] { documentsDe(session).enregistrerRappel(canal, item.clientUuid, item.documentUuid, message); },
             QStringLiteral("Rappel enregistré."));
}
