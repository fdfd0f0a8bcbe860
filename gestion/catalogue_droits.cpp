/*
 * Turns the installed JSON file, an object of sections that each hold codes and their labels, into
 * ordered lists. One entry of the wrong shape refuses the whole file, so a caller never receives
 * part of a catalogue.
 */
#include "gestion/catalogue_droits.h"

#include "gestion/gestion_exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

QString fichierCatalogueDroits()
{
    // Starts from the program's folder and not the working directory; the QCoreApplication has to
    // exist by then.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app_assets/permissions.json"));
}

CatalogueDroits chargerCatalogueDroits(const QString &fichier)
{
    QFile source(fichier);
    if (!source.open(QIODevice::ReadOnly))
        throw GestionException(QStringLiteral("catalogue_introuvable"),
                               QStringLiteral("Le catalogue des droits est introuvable : ") + fichier);
    // The ordered type keeps the file's order, where plain json would sort the keys. Malformed
    // text gives a discarded value, caught by the object check below.
    const auto document = nlohmann::ordered_json::parse(source.readAll().toStdString(), nullptr, false);
    const GestionException illisible(QStringLiteral("catalogue_illisible"),
                                     QStringLiteral("Le catalogue des droits est illisible : ") + fichier);
    if (!document.is_object())
        throw illisible;
    CatalogueDroits catalogue;
    for (const auto &[libelle, codes] : document.items()) {
        if (!codes.is_object())
            throw illisible;
        SectionDroits section{.libelle = QString::fromStdString(libelle), .codes = {}};
        for (const auto &[code, texte] : codes.items()) {
            if (!texte.is_string())
                throw illisible;
            section.codes.emplace_back(QString::fromStdString(code), QString::fromStdString(texte.get<std::string>()));
        }
        catalogue.push_back(std::move(section));
    }
    return catalogue;
}
