#pragma once

#include "data/app_database.h"

#include <QString>

#include <memory>
#include <optional>

// Opens the file with the raw key at the first statement. A malformed key is
// refused at once. A proven wrong key or damaged file, an empty file (0
// bytes) or an engine without encryption raise BaseIllisibleException at that
// first statement; a full disk or an I/O error raise the engine's
// SqliteException ("disque_plein", "erreur_disque"), which a retry may mend.
// A file that does not exist yet is created under a temporary name and takes
// its own name once its schema is committed, so that an interrupted creation
// never leaves a file under the real name. The folder is kept 0700, the files
// 0600.
std::unique_ptr<AppDatabase> ouvrirBaseChiffree(const QString &fichier, const QString &cleHex,
                                                AppDatabase::Horloge horloge = &QDateTime::currentDateTime);

// Which database file belongs to which company, in one folder: the pointer
// file "base_courante.txt" names the current company, "orvantis.db" serves
// while none is chosen, and each company has "orvantis_" + a digest of its
// code keyed with the database key + ".db", so that neither name shows the
// code. Files of the earlier layout ("orvantis_" + code + ".db", the code in
// the pointer) are renamed to their digest when met.
class OuvertureBase
{
public:
    // The per-user application data folder.
    static QString dossierParDefaut();

    explicit OuvertureBase(QString dossier = dossierParDefaut());

    // The current company's file: the one the pointer names; without a
    // pointer, "orvantis.db", or when there is none, the one company file if
    // there is exactly one. An earlier layout's pointer and file are moved
    // first.
    QString fichierBase(const QString &cleHex) const;
    // The company's own file, whether it exists or not.
    QString fichierDeSociete(const QString &codeSociete, const QString &cleHex) const;
    // "orvantis.db", which choisirBaseDeSociete may rename to a company's file.
    QString fichierUnique() const;
    // Makes the company current; adopts "orvantis.db" when that file holds
    // this company and the company has no file of its own yet. Each rename
    // and the pointer's replacement are made durable, in that order.
    void choisirBaseDeSociete(const QString &codeSociete, const QString &cleHex) const;
    // Deletes every database file, its companions and the pointer file.
    void supprimerToutesLesBases() const;

private:
    QString _nomFichier(const QString &empreinte) const;
    QString _ancienNom(const QString &codeSociete) const;
    QString _pointeur() const;
    std::optional<QString> _lirePointeur() const;
    void _ecrirePointeur(const QString &empreinte) const;
    std::optional<QString> _seulFichierDeSociete() const;
    QString _migrerAncienPointeur(const QString &codeSociete, const QString &cleHex) const;
    void _adopter(const QString &source, const QString &cible) const;

    QString _dossier;
};
