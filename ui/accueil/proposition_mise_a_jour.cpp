/*
 * Offers an available update in a dialog and, once it is accepted, opens a page built by a factory
 * registered beforehand. The factory sits in a function-local static that the setter fills and the
 * offer reads, so registration has to come before the answer. With an empty factory, accepting
 * just closes the dialog.
 */
#include "proposition_mise_a_jour.h"

#include "icones.h"
#include "navigation_globale.h"
#include "orvantis_theme.h"
#include "session_controller.h"
#include "traduction.h"

#include <QCoroSignal>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returned by reference so that the setter can assign to it; the static is built on first use,
// whatever the start-up order of other globals.
FabriquePageMiseAJour &fabriquePage()
{
    static FabriquePageMiseAJour fabrique;
    return fabrique;
}

// Plain text, so that a version or a note holding markup shows as written.
QLabel *ligne(const QString &texte, const char *nom)
{
    auto *libelle = new QLabel(texte);
    libelle->setObjectName(QLatin1StringView(nom));
    libelle->setTextFormat(Qt::PlainText);
    libelle->setWordWrap(true);
    return libelle;
}

QDialog *dialogue(QWidget *contexte, const InfoVersion &info)
{
    auto *fenetre = new QDialog(contexte);
    fenetre->setObjectName(QStringLiteral("propositionMiseAJour"));
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    auto *pile = new QVBoxLayout(fenetre);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::miseAJour, 40, QColor(couleurs::marine)));
    pile->addWidget(icone, 0, Qt::AlignHCenter);
    auto *titre = ligne(traduction::tr(QStringLiteral("Mise a jour disponible")) + QStringLiteral(" (")
                            + info.version + QLatin1Char(')'),
                        "titre");
    donnerRole(titre, Role::titre);
    pile->addWidget(titre);
    pile->addWidget(ligne(traduction::tr(QStringLiteral(
                              "Une nouvelle version de Orvantis est disponible. Vos donnees sont conservees.")),
                          "message"));
    // At most five notes; mid copes with a shorter list, and an empty one adds no line.
    for (const QString &note : info.notes.mid(0, 5)) {
        auto *texte = ligne(QStringLiteral("• ") + note, "note");
        QFont police = texte->font();
        police.setPixelSize(13);
        texte->setFont(police);
        pile->addWidget(texte);
    }
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    auto *ignorer = new QPushButton(traduction::tr(QStringLiteral("Ignorer")));
    ignorer->setObjectName(QStringLiteral("ignorer"));
    donnerRole(ignorer, Role::texte);
    auto *installer = new QPushButton(traduction::tr(QStringLiteral("Mettre a jour")));
    installer->setObjectName(QStringLiteral("mettreAJour"));
    donnerRole(installer, Role::primaire);
    QObject::connect(ignorer, &QPushButton::clicked, fenetre, &QDialog::reject);
    QObject::connect(installer, &QPushButton::clicked, fenetre, &QDialog::accept);
    boutons->addWidget(ignorer);
    boutons->addWidget(installer);
    pile->addLayout(boutons);
    return fenetre;
}

} // namespace

void definirPageMiseAJour(FabriquePageMiseAJour fabrique)
{
    fabriquePage() = std::move(fabrique);
}

QCoro::Task<> proposerMiseAJour(QWidget *contexte, SessionController &controleur)
{
    const auto &disponible = controleur.miseAJourDisponible();
    if (!disponible || controleur.miseAJourProposee())
        co_return;
    controleur.marquerMiseAJourProposee();
    // The dialog deletes itself on closing and also goes with its parent, hence the guarded
    // pointer.
    QPointer<QDialog> fenetre = dialogue(contexte, *disponible);
    // Guards the context widget across the wait below, during which it may be deleted.
    QPointer<QWidget> page = contexte;
    // open returns at once; the answer comes through the finished signal awaited next.
    fenetre->open();
    const int reponse = co_await qCoro(fenetre.data(), &QDialog::finished);
    // The page has gone with the session: nothing to open any more.
    if (reponse == QDialog::Accepted && page && fabriquePage())
        NavigationGlobale::aller(fabriquePage()(controleur));
}
