#pragma once

#include <QString>

#include <stdexcept>

// A ZIP archive that cannot be read or would write outside its folder.
class ArchiveZipException : public std::runtime_error
{
public:
    explicit ArchiveZipException(const QString &message);
    QString message() const;
};

// Extracts every entry (stored or deflated) of the archive under the folder,
// one buffer at a time. Names that climb out of the folder, encrypted entries
// and ZIP64 archives are refused before anything is written.
void extraireZip(const QString &fichierZip, const QString &dossier);
