#pragma once

#include <QString>

#include <utility>
#include <vector>

// The codes a group can be given, by section, each with its label, in the
// order of the file installed with the application.
struct SectionDroits
{
    QString libelle;
    std::vector<std::pair<QString, QString>> codes;
};
using CatalogueDroits = std::vector<SectionDroits>;

// Where the application installs its rights catalogue, beside the program.
QString fichierCatalogueDroits();
// Reads the catalogue; a missing or unreadable file is a GestionException.
CatalogueDroits chargerCatalogueDroits(const QString &fichier = fichierCatalogueDroits());
