/*
 * Builds a date range picker and returns at once; the answer comes later, through the callback
 * alone. The dialogue owns the calendars, the buttons and the callback, so nothing has to be kept
 * by the caller.
 */
#include "ui/rapports/dialogue_plage.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

void choisirPlage(QWidget *parent, const std::optional<PlageDates> &initial, QDate premier, QDate dernier,
                  std::function<void(PlageDates)> choisi)
{
    // parent is dereferenced here and must not be null. Its top-level window owns the dialogue,
    // which therefore survives a rebuild of the page inside that window.
    auto *dialogue = new QDialog(parent->window());
    dialogue->setObjectName(QStringLiteral("choixPlage"));
    dialogue->setWindowTitle(QStringLiteral("Période personnalisée"));
    // Deletes the dialogue once it is accepted, cancelled or closed; each opening builds a new
    // one.
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    auto *grille = new QGridLayout(dialogue);
    const PlageDates depart = initial.value_or(PlageDates{dernier, dernier});
    const auto calendrier = [&](const QString &nom, const QString &libelle, QDate jour, int colonne) {
        grille->addWidget(texteSimple(QStringLiteral("libelle_") + nom, Role::petit, libelle), 0, colonne);
        auto *vue = new QCalendarWidget;
        vue->setObjectName(nom);
        vue->setDateRange(premier, dernier);
        // QCalendarWidget brings a date outside its range back to the nearer limit, so an older
        // initial range still opens on dates that can be chosen.
        vue->setSelectedDate(jour);
        grille->addWidget(vue, 1, colonne);
        return vue;
    };
    QCalendarWidget *debut = calendrier(QStringLiteral("debut"), QStringLiteral("Du"), depart.debut, 0);
    QCalendarWidget *fin = calendrier(QStringLiteral("fin"), QStringLiteral("Au"), depart.fin, 1);
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("annuler"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    QObject::connect(boutons, &QDialogButtonBox::accepted, dialogue, &QDialog::accept);
    QObject::connect(boutons, &QDialogButtonBox::rejected, dialogue, &QDialog::reject);
    grille->addWidget(boutons, 2, 0, 1, 2);
    // The handler may rebuild the page that opened the picker: it runs last.
    QObject::connect(dialogue, &QDialog::accepted, dialogue, [choisi = std::move(choisi), debut, fin] {
        // The calendars do not constrain each other, so the ends may come reversed: the 20th in
        // "debut" and the 5th in "fin" give the 5th to the 20th. The same day in both gives a
        // range of one day.
        const QDate a = debut->selectedDate();
        const QDate b = fin->selectedDate();
        choisi(PlageDates{std::min(a, b), std::max(a, b)});
    });
    // open() does not wait for the answer. The handler above runs after this function has
    // returned, which is why it captures by value and not by reference.
    dialogue->open();
}
