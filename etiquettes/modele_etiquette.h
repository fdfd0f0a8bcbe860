#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// The physical format of a label or of a sheet of labels, what it shows and
// how. A value: copy it and change the fields to derive another.
struct ModeleEtiquette
{
    QString id = nouvelId();
    QString nom = QStringLiteral("Modèle");
    // "rouleau": one label per page of its own size; "planche": A4 sheets.
    QString mode = QStringLiteral("rouleau");
    double largeurMm = 50;
    double hauteurMm = 30;
    int colonnes = 3;
    int lignes = 8;
    double margeMm = 8;
    double espaceMm = 2;
    bool afficherSociete = false;
    bool afficherNom = true;
    bool afficherPrix = true;
    bool afficherCodeBarres = true;
    bool afficherNumero = true;
    bool afficherFamille = false;
    bool afficherUnite = false;
    bool afficherDate = false;
    QString texteLibre{};
    double tailleNom = 9;
    double taillePrix = 16;
    // "gauche", "centre" or "droite"; anything else counts as "centre".
    QString alignement = QStringLiteral("centre");
    bool bordure = false;
    // "auto", "code128", "ean13" or "qr".
    QString typeCodeBarres = QStringLiteral("auto");

    bool estPlanche() const;
    int etiquettesParPage() const;
    // In "planche" mode, what the sheet, grid, margin and gap leave for one label.
    double largeurEtiquetteMm() const;
    double hauteurEtiquetteMm() const;
    // The first validation message, or none when the model is valid.
    std::optional<QString> erreur() const;

    // The 23 keys in order: "id", "nom", "mode", "largeur_mm", ...
    nlohmann::ordered_json toJson() const;
    // Absent keys take their defaults; a value of the wrong kind throws
    // nlohmann::json::exception (the caller decides what that means).
    static ModeleEtiquette fromJson(const nlohmann::ordered_json &objet);

    // "predef-rayon", "predef-petite", "predef-rouleau58", "predef-a4".
    static const std::vector<ModeleEtiquette> &predefinis();
    bool estPredefini() const { return id.startsWith(QStringLiteral("predef-")); }

    // A random UUID version 4, without braces.
    static QString nouvelId();

    bool operator==(const ModeleEtiquette &) const = default;
};
