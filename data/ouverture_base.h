#pragma once

#include "data/app_database.h"

#include <QString>

#include <memory>

// Opens the file with the raw key at the first statement. A malformed key is
// refused at once; an engine without encryption, a wrong key, a damaged file
// or an empty one (0 bytes) raise BaseIllisibleException at that first
// statement. A file that does not exist yet is created.
std::unique_ptr<AppDatabase> ouvrirBaseChiffree(const QString &fichier, const QString &cleHex,
                                                AppDatabase::Horloge horloge = &QDateTime::currentDateTime);

// Which database file belongs to which company, in one folder: the pointer
// file "base_courante.txt" names the current company, "orvantis.db" serves
// while none is chosen, and each company has "orvantis_" + code + ".db".
class OuvertureBase
{
public:
    // The per-user application data folder.
    static QString dossierParDefaut();

    explicit OuvertureBase(QString dossier = dossierParDefaut());

    QString fichierBase() const;
    // "orvantis.db", which choisirBaseDeSociete may rename to a company's file.
    QString fichierUnique() const;
    // Makes the company current; adopts "orvantis.db" when that file holds
    // this company and the company has no file of its own yet.
    void choisirBaseDeSociete(const QString &codeSociete, const QString &cleHex) const;
    // Deletes every database file, its companions and the pointer file.
    void supprimerToutesLesBases() const;

private:
    QString _nomFichier(const QString &codeSociete) const;
    QString _pointeur() const;
    void _adopter(const QString &source, const QString &cible) const;

    QString _dossier;
};
