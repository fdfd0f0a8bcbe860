#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

class QLabel;
class QWidget;

// The texts and states the two cash journal pages share.
namespace affichage_brouillard {

// 09h15.
QString heure(const QDateTime &moment);
// 03/03/2025 09h15.
QString dateHeure(const QDateTime &moment);
// The strip every list starts with: when the data was last synchronised.
QWidget *aJour(const std::optional<QDateTime> &misAJourLe);
// In place of the whole page while the journal's data is not here.
QWidget *indisponible();
// A load that failed: said in French, with the failure's own text under it.
QWidget *echec(const std::exception_ptr &erreur);
// A text at the end of a row, in bold when asked, red when asked.
QLabel *texteFin(const QString &nom, const QString &texte, bool gras, bool rouge = false);

} // namespace affichage_brouillard
