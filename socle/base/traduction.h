#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The system's own translation of interface texts, called everywhere as
// traduction::tr so that it is never mistaken for QObject::tr.
namespace traduction {

// Placeholder names and their values, filled in this order.
using Valeurs = QList<QPair<QString, QString>>;

// French interface text → English text, looked up exactly as written.
const QHash<QString, QString> &tableAnglaise();
// The screens' texts that tableAnglaise does not hold; on a text both hold,
// tableAnglaise wins.
const QHash<QString, QString> &tableAnglaiseEcrans();

// The English text of texte when English is chosen and a table holds it,
// else texte; then every "{name}" of valeurs replaced by its value, in both
// languages. A placeholder without value keeps its braces.
QString tr(const QString &texte, const Valeurs &valeurs = {});

} // namespace traduction
