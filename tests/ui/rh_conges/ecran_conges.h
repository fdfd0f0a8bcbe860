#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include <QStringList>

class QLabel;

// A leave or attendance screen in a signed-in session, with the rights the
// test grants in place of any other.
class EcranConges : public EcranReferentiels
{
public:
    explicit EcranConges(const QStringList &droits);

    void droitsSeuls(const QStringList &droits);
    void employe(const QString &uuid, const QString &nom, const std::optional<QString> &prenom = std::nullopt,
                 const QString &statut = QStringLiteral("actif"));
    void conge(const QString &uuid, const QString &employeUuid, const QString &debut, const QString &fin,
               qint64 jours, const QString &statut = QStringLiteral("demande"),
               const QString &type = QStringLiteral("annuel"), const std::optional<QString> &decidePar = std::nullopt);

    // The status chip at the end of a row; null when it has none.
    static QLabel *pastille(QWidget *ligne);
    static QString textePastille(QWidget *ligne);
};
