/*
 * Collects a restaurant table's properties in one form, blank for a new table and filled in for an
 * existing one. The constructor loads the fields through champ and wires the service switch; the
 * accessors then read the widgets as they stand. Nothing is saved or refused here, so the caller
 * must judge the values.
 */
#include "ui/resto/dialogue_table.h"

#include "data/resto/resto_tables_etats.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The local variable hides the function's name; champ->champ() is the ChampTexte's own accessor to
// its line edit.
ChampTexte *champ(const char *nom, const QString &label, const QString &texte)
{
    auto *champ = new ChampTexte(label);
    champ->setObjectName(QLatin1StringView(nom));
    champ->champ()->setText(texte);
    return champ;
}

} // namespace

// A missing name or zone becomes an empty text, so a reader of nom() or zone() cannot tell absent
// from blank. A new table starts with 4 seats.
DialogueTable::DialogueTable(const std::optional<TableRestoLocale> &table, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueTable"),
                     table ? QStringLiteral("Modifier la table") : QStringLiteral("Nouvelle table"), parent)
    , _numero(champ("numero", QStringLiteral("Numéro *"), table ? table->numeroTable() : QString()))
    , _nom(champ("nom", QStringLiteral("Nom (facultatif)"), table ? table->nom().value_or(QString()) : QString()))
    , _capacite(champ("capacite", QStringLiteral("Nombre de places *"),
                      QString::number(table ? table->capacite() : 4)))
    , _zone(champ("zone", QStringLiteral("Zone (terrasse, salle...)"),
                  table ? table->zone().value_or(QString()) : QString()))
    , _service(new Interrupteur)
{
    _capacite->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    ajouter(_numero);
    ajouter(_nom);
    ajouter(_capacite);
    ajouter(_zone);
    auto *ligne = new LigneCompte(QPixmap(), QStringLiteral("Table service"),
                                  QStringLiteral("Une seule, réservée aux serveurs."));
    ligne->setObjectName(QStringLiteral("ligneTableService"));
    ligne->icone()->hide();
    _service->setObjectName(QStringLiteral("tableService"));
    // A new table starts with the switch off.
    _service->setChecked(table && table->type() == RestoTablesEtats::service);
    // The switch and the whole row share this flip, so a click on either has the same effect. The
    // pointer is copied because the lambda outlives the constructor.
    const auto basculer = [bascule = _service] { bascule->setChecked(!bascule->isChecked()); };
    connect(_service, &Interrupteur::clicked, this, basculer);
    connect(ligne, &LigneCompte::clicked, this, basculer);
    ligne->ajouterFin(_service);
    ajouter(ligne);
    _numero->champ()->setFocus();
}

QString DialogueTable::numero() const
{
    return _numero->texte();
}

QString DialogueTable::nom() const
{
    return _nom->texte();
}

qint64 DialogueTable::capacite() const
{
    bool lu = false;
    // " 6 " gives 6, while "4,5" and an empty text fail to convert and give 0. A typed 0 looks the
    // same as a failure, and "-2" comes through as -2.
    const qint64 capacite = _capacite->texte().trimmed().toLongLong(&lu);
    return lu ? capacite : 0;
}

QString DialogueTable::zone() const
{
    return _zone->texte();
}

bool DialogueTable::tableService() const
{
    return _service->isChecked();
}
