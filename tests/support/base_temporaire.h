#pragma once

#include "data/base_de_donnees.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A fresh encrypted database in a temporary folder, removed with the fixture,
// and the text of every statement run on it since the last reset.
class BaseTemporaire
{
public:
    static QString cleEssai();

    BaseTemporaire();

    BaseDeDonnees &base() { return *_base; }
    QString chemin() const { return _dossier.filePath(QStringLiteral("essai.db")); }
    QString dossier() const { return _dossier.path(); }

    const QStringList &instructions() const { return *_instructions; }
    void oublierInstructions() { _instructions->clear(); }
    // Closes the connection, so that the file can be read or reopened.
    void fermer() { _base.reset(); }
    void rouvrir(const QString &cle = cleEssai());

private:
    QTemporaryDir _dossier;
    std::shared_ptr<QStringList> _instructions = std::make_shared<QStringList>();
    std::unique_ptr<BaseDeDonnees> _base;
};
