#pragma once

#include <QByteArray>
#include <QString>

// Letters, digits, "-" and "_" only: each run of other characters becomes one
// "-", so that a name built from data ("FAC/2025/001", "..\x") names no folder.
QString nettoyerNomFichier(const QString &nom);

// The folder of this run, readable by this user only and removed at exit,
// where files built from data are written before being shared or opened.
QString dossierPrive();
// A plain file name: its stem cleaned, one extension. Anything else is a
// PdfException.
void verifierNomFichier(const QString &nom);
// Writes octets as dossierPrive()/nom and gives the path. nom must be a plain
// file name (verifierNomFichier); anything else is refused and nothing is
// written.
QString ecrireFichierPrive(const QString &nom, const QByteArray &octets);
// Writes octets at chemin whole or not at all; a failure is a PdfException.
void ecrireFichier(const QString &chemin, const QByteArray &octets);
