#pragma once

#include <QColor>
#include <QLabel>

// A document's status as a small rounded chip in the status colour.
class Pastille : public QLabel
{
public:
    explicit Pastille(const QString &statut, QWidget *parent = nullptr);

    static QString _libelleStatut(const QString &statut);
    static QColor _couleurStatut(const QString &statut);
};
