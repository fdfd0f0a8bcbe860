/*
 * Asks for a cancellation reason in a modal dialog and returns it as a MotifChoisi. choisirMotif
 * reads the active reasons and passes them to choisirParmi, which shows a list with a precision
 * field, or the field alone when there are no reasons. Confirming fills a shared reply from the
 * widgets while they still exist, and the coroutine returns that reply once the dialog has closed.
 */
#include "ui/resto/choisir_motif.h"

#include "ui/commun/modale.h"
#include "resto/resto_suite_service.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"
#include "ui/resto/resto_de.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// Compared with a reason's code, not with its label, to decide whether the precision field shows.
const QString codeAutre = QStringLiteral("autre");

QPushButton *bouton(const char *nom, const QString &texte, Role role)
{
    auto *bouton = new QPushButton(texte);
    bouton->setObjectName(QLatin1StringView(nom));
    donnerRole(bouton, role);
    bouton->setAutoDefault(false);
    return bouton;
}

} // namespace

QCoro::Task<std::optional<MotifChoisi>> choisirMotif(QWidget *contexte, SessionController &session, QString titre)
{
    const QPointer<QWidget> page(contexte);
    std::vector<MotifAnnulationLocal> motifs = suiteDe(session).motifsActifs();
    // Checked before contexte is used again as a plain pointer.
    if (!estAffichee(page))
        co_return std::nullopt;
    co_return co_await choisirParmi(contexte, std::move(titre), std::move(motifs));
}

QCoro::Task<std::optional<MotifChoisi>> choisirParmi(QWidget *contexte, QString titre,
                                                    std::vector<MotifAnnulationLocal> motifs)
{
    QPointer<QDialog> dialogue(new QDialog(contexte->window()));
    dialogue->setObjectName(QStringLiteral("choixMotif"));
    dialogue->setWindowTitle(titre);
    dialogue->setModal(true);
    dialogue->setMinimumWidth(420);
    auto *disposition = new QVBoxLayout(dialogue.data());
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(14);
    auto *entete = new QLabel(titre);
    entete->setObjectName(QStringLiteral("titreDialogue"));
    entete->setTextFormat(Qt::PlainText);
    disposition->addWidget(entete);

    auto *colonne = new QWidget;
    auto *pile = new QVBoxLayout(colonne);
    pile->setContentsMargins(0, 0, 0, 0);
    // Stays null when there is no reason to list; the code below tests it to know which of the two
    // forms is shown.
    QComboBox *liste = nullptr;
    if (!motifs.empty()) {
        auto *libelle = new QLabel(QStringLiteral("Motif *"));
        libelle->setTextFormat(Qt::PlainText);
        pile->addWidget(libelle);
        liste = new QComboBox;
        liste->setObjectName(QStringLiteral("motif"));
        // The uuid travels as the item's data and is read back on confirmation.
        for (const MotifAnnulationLocal &motif : motifs)
            liste->addItem(motif.libelle(), motif.uuid());
        pile->addWidget(liste);
    }
    auto *champ = new ChampTexte(motifs.empty() ? QStringLiteral("Motif *") : QStringLiteral("Précisez *"));
    champ->setObjectName(QStringLiteral("precision"));
    pile->addWidget(champ);
    pile->addStretch();
    auto *defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(colonne);
    disposition->addWidget(defilement, 1);

    // The items were added in the order of motifs, so the list's index is also the reason's. A
    // filled list has its first item selected, so the index is valid. The reasons are copied in
    // because the handler runs later.
    const auto montrerChamp = [liste, champ, motifs] {
        champ->setVisible(!liste || motifs.at(static_cast<std::size_t>(liste->currentIndex())).code() == codeAutre);
    };
    // The signal is connected after the list is filled, so the first state has to be set by hand.
    montrerChamp();
    if (liste)
        QObject::connect(liste, &QComboBox::currentIndexChanged, champ, montrerChamp);

    QPushButton *annuler = bouton("annuler", QStringLiteral("Annuler"), Role::texte);
    QPushButton *valider = bouton("valider", QStringLiteral("Valider"), Role::primaire);
    QObject::connect(annuler, &QPushButton::clicked, dialogue.data(), &QDialog::reject);
    QObject::connect(valider, &QPushButton::clicked, dialogue.data(), &QDialog::accept);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(annuler);
    boutons->addWidget(valider);
    disposition->addLayout(boutons);

    // Read when confirmed, before the dialog goes.
    auto reponse = std::make_shared<std::optional<MotifChoisi>>();
    // The typed text goes into detail in both forms. Beyond that, a list gives motifUuid and a
    // lone field gives libre, never both.
    QObject::connect(dialogue.data(), &QDialog::accepted, dialogue.data(), [reponse, liste, champ] {
        const QString texte = champ->champ()->text();
        MotifChoisi choisi{.detail = texte};
        if (liste)
            choisi.motifUuid = liste->currentData().toString();
        else
            choisi.libre = texte;
        *reponse = choisi;
    });
    if (co_await modale(dialogue) == FinModale::disparue)
        co_return std::nullopt;
    // Still empty when the dialog was cancelled, since the handler above runs on acceptance alone.
    co_return *reponse;
}
