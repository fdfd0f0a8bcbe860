#pragma once

#include "socle/widgets/icones.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <functional>

#include <optional>

class Monnaie;
class QLabel;
class QWidget;
class SessionController;
class TresorerieGenerale;
class VersementSaisie;

// What the treasury's read pages share: the queries on the open database,
// the texts of dates and movement types, and the small pieces of their lists.
namespace pieces_tresorerie {

// Throws when no company is open.
TresorerieGenerale service(SessionController &session);
// On the current time and new uuids v4.
VersementSaisie saisie(SessionController &session);
// 03/03/2025 09h15, in the moment's own time.
QString heure(const QDateTime &moment);
QString libelleType(const QString &type);

QLabel *titreSection(const QString &nom, const QString &texte);
// The strip above a list: when the data was last synchronised.
QWidget *bandeauAJour(const std::optional<QDateTime> &misAJourLe);
// In place of a list whose data has not reached the workstation.
QWidget *indisponible();
// A label over an amount with its symbol, on a bordered tile.
QWidget *tuile(const QString &nom, const QString &libelle, qint64 montant, const Monnaie &monnaie);
// An icon, a title, a subtitle and, at the end, a text and a small one under
// it; clickable when ouvrir is given.
struct Ligne
{
    icones::Forme icone;
    QColor couleurIcone;
    QString titre;
    QString sousTitre;
    QString fin{};
    QString sousFin{};
    bool finRouge = false;
    bool titreGras = false;
    int retrait = 0;
};
QWidget *ligne(const QString &nom, const Ligne &contenu, std::function<void()> ouvrir = {});

} // namespace pieces_tresorerie
