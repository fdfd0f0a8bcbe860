#pragma once

#include "data/ouverture_base.h"

#include <QTemporaryDir>

// A company database in a temporary folder, on a clock the test moves.
class AppTemporaire
{
public:
    static QString cle();

    AppTemporaire();

    AppDatabase &base() { return *_base; }
    QString dossier() const { return _dossier.path(); }
    QString chemin() const { return _dossier.filePath(QStringLiteral("orvantis_ESSAI.db")); }
    void fermer() { _base.reset(); }
    void rouvrir() { _base = ouvrirBaseChiffree(chemin(), cle(), [this] { return maintenant; }); }

    QDateTime maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0));

private:
    QTemporaryDir _dossier;
    std::unique_ptr<AppDatabase> _base;
};
