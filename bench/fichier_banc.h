#pragma once

#include "data/base_de_donnees.h"
#include "data/ouverture_base.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh database file in a temporary folder, removed with it, and the raw
// key that the layer and the raw reference both open it with.
class FichierBanc
{
public:
    static const QString cle;

    QString chemin() const { return _dossier.filePath(QStringLiteral("banc.db")); }
    std::unique_ptr<BaseDeDonnees> ouvrir() const;
    // As the application opens a company's file: its schema made at the first
    // statement when the file is new.
    std::unique_ptr<AppDatabase> ouvrirSociete(AppDatabase::Horloge horloge = &QDateTime::currentDateTime) const;

private:
    QTemporaryDir _dossier;
};
