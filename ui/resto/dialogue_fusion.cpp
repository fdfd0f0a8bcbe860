/*
 * Lets the user tick the tables to merge onto a main one and returns their uuids. Each box edits
 * _cochees as it is toggled, so the list is already complete when "Fusionner" accepts the dialog
 * and demander, resuming from modale, reads it.
 */
#include "ui/resto/dialogue_fusion.h"

#include "ui/commun/modale.h"
#include "resto/resto_service.h"
#include "socle/theme/orvantis_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DialogueFusion::DialogueFusion(const TableRestoLocale &principale, const std::vector<TableRestoLocale> &candidates,
                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fusionTables"));
    const QString titre = QStringLiteral("Fusionner sur ") + principale.numeroTable();
    setWindowTitle(titre);
    setModal(true);
    setMinimumWidth(380);
    auto *pile = new QVBoxLayout(this);
    pile->setContentsMargins(24, 22, 24, 18);
    pile->setSpacing(10);
    auto *entete = new QLabel(titre);
    entete->setObjectName(QStringLiteral("titreDialogue"));
    entete->setTextFormat(Qt::PlainText);
    pile->addWidget(entete);
    for (const TableRestoLocale &table : candidates) {
        auto *case_ = new QCheckBox(RestoService::libelleTable(table));
        case_->setObjectName(QStringLiteral("fusion-") + table.uuid());
        // Removing before adding keeps each uuid in the list at most once. Ticking A, then B, then
        // unticking and ticking A again gives A; A, B; B; and finally B, A.
        connect(case_, &QCheckBox::toggled, this, [this, uuid = table.uuid()](bool cochee) {
            _cochees.removeAll(uuid);
            if (cochee)
                _cochees << uuid;
        });
        pile->addWidget(case_);
    }
    auto *annuler = new QPushButton(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("annuler"));
    donnerRole(annuler, Role::texte);
    // With auto-default off here, Enter does not fall to "Annuler"; "Fusionner" keeps the default
    // behaviour.
    annuler->setAutoDefault(false);
    auto *fusionner = new QPushButton(QStringLiteral("Fusionner"));
    fusionner->setObjectName(QStringLiteral("fusionner"));
    donnerRole(fusionner, Role::primaire);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(fusionner, &QPushButton::clicked, this, &QDialog::accept);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(annuler);
    boutons->addWidget(fusionner);
    pile->addLayout(boutons);
}

QCoro::Task<std::optional<QStringList>> DialogueFusion::demander(QWidget *page, TableRestoLocale principale,
                                                                 std::vector<TableRestoLocale> candidates)
{
    QPointer<DialogueFusion> dialogue(new DialogueFusion(principale, candidates, page->window()));
    // The dialog is read only after an acceptance. Accepting with no box ticked passes this test
    // and returns an empty list, which is not the same as nullopt, so a caller has to handle both.
    if (co_await modale(dialogue) != FinModale::acceptee)
        co_return std::nullopt;
    co_return dialogue->_cochees;
}
