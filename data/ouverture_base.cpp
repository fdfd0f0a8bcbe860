#include "data/ouverture_base.h"

#include "data/base_illisible_exception.h"
#include "data/connexion.h"
#include "data/sqlite_exception.h"
#include "data/traces_data.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString nomUnique = QStringLiteral("orvantis.db");
const QString nomPointeur = QStringLiteral("base_courante.txt");
const QStringList suffixesCompagnons = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

[[noreturn]] void echecFichier(const QString &action, const QString &chemin, const QString &raison)
{
    throw OrvantisException(QStringLiteral("fichier_base"),
                            QStringLiteral("Impossible de %1 « %2 » : %3").arg(action, chemin, raison));
}

void renommer(const QString &source, const QString &cible)
{
    QFile fichier(source);
    if (!fichier.rename(cible))
        echecFichier(QStringLiteral("renommer"), source, fichier.errorString());
}

void supprimer(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.remove())
        echecFichier(QStringLiteral("supprimer"), chemin, fichier.errorString());
}

} // namespace

std::unique_ptr<AppDatabase> ouvrirBaseChiffree(const QString &fichier, const QString &cleHex,
                                                AppDatabase::Horloge horloge)
{
    verifierCleHex(cleHex);
    auto base = std::make_unique<AppDatabase>([fichier, cleHex] {
        QDir().mkpath(QFileInfo(fichier).absolutePath());
        // SQLite would take an empty file for a new database and fill it with
        // an empty company: the one this key belongs to is gone.
        const QFileInfo existant(fichier);
        if (existant.exists() && existant.size() == 0)
            throw BaseIllisibleException(
                QStringLiteral("Base vide : le fichier « %1 » ne contient plus rien alors que ce poste en détient la clé.")
                    .arg(fichier));
        try {
            return Connexion::ouvrir(fichier, cleHex);
        } catch (const SqliteException &erreur) {
            qCWarning(tracesData, "Ouverture de la base impossible : erreur SQLite %d", erreur.codeSqlite());
            throw BaseIllisibleException(QStringLiteral("Base illisible (clé incorrecte ou fichier corrompu) : ")
                                         + erreur.message());
        } catch (const OrvantisException &erreur) {
            qCWarning(tracesData, "Ouverture de la base impossible : %s", qUtf8Printable(erreur.code()));
            if (erreur.code() == QStringLiteral("chiffrement_absent"))
                throw BaseIllisibleException(erreur.message());
            throw;
        }
    }, std::move(horloge));
    base->permettreLecture([fichier, cleHex] { return Connexion::ouvrir(fichier, cleHex, Connexion::Mode::lecture); });
    base->permettreEntretien([fichier, cleHex] { return Connexion::ouvrir(fichier, cleHex); });
    return base;
}

QString OuvertureBase::dossierParDefaut()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

OuvertureBase::OuvertureBase(QString dossier) : _dossier(std::move(dossier)) {}

QString OuvertureBase::_pointeur() const
{
    return QDir(_dossier).filePath(nomPointeur);
}

QString OuvertureBase::_nomFichier(const QString &codeSociete) const
{
    // Unit by unit, so that both halves of a character outside the basic plane go.
    QString nettoye;
    for (const QChar unite : codeSociete) {
        const char16_t u = unite.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-')
            nettoye += unite;
    }
    return QDir(_dossier).filePath(QStringLiteral("orvantis_") + nettoye + QStringLiteral(".db"));
}

QString OuvertureBase::fichierBase() const
{
    QFile pointeur(_pointeur());
    if (pointeur.exists()) {
        if (!pointeur.open(QIODevice::ReadOnly))
            echecFichier(QStringLiteral("lire"), pointeur.fileName(), pointeur.errorString());
        const QString code = QString::fromUtf8(pointeur.readAll()).trimmed();
        if (!code.isEmpty())
            return _nomFichier(code);
    }
    return fichierUnique();
}

QString OuvertureBase::fichierUnique() const
{
    return QDir(_dossier).filePath(nomUnique);
}

void OuvertureBase::choisirBaseDeSociete(const QString &codeSociete, const QString &cleHex) const
{
    const QString cible = _nomFichier(codeSociete);
    const QString unique = fichierUnique();
    if (!QFile::exists(cible) && QFile::exists(unique)) {
        std::optional<QString> proprietaire;
        {
            // Closed when the block ends, also when the read fails.
            const auto base = ouvrirBaseChiffree(unique, cleHex);
            proprietaire = base->lireEtat(QStringLiteral("societe_code"));
        }
        if (proprietaire == codeSociete)
            _adopter(unique, cible);
    }

    QDir().mkpath(_dossier);
    // Replaced whole or not at all, even if the power fails half-way.
    QSaveFile pointeur(_pointeur());
    if (!pointeur.open(QIODevice::WriteOnly) || pointeur.write(codeSociete.toUtf8()) < 0 || !pointeur.commit())
        echecFichier(QStringLiteral("écrire"), _pointeur(), pointeur.errorString());
}

void OuvertureBase::_adopter(const QString &source, const QString &cible) const
{
    // The target has no main file, so companions under its name belong to no
    // database: one of them would be applied to the adopted file.
    for (const auto &suffixe : suffixesCompagnons) {
        if (QFile::exists(cible + suffixe))
            supprimer(cible + suffixe);
    }
    // Opening and closing the file above settled its journal; a companion
    // still there means another connection holds it (its log stays while it
    // is open), and renaming the file under it would part it from its log.
    for (const auto &suffixe : suffixesCompagnons) {
        if (QFile::exists(source + suffixe))
            throw OrvantisException(QStringLiteral("base_occupee"),
                                    QStringLiteral("La base « %1 » est en cours d'utilisation : réessayez dans un instant.")
                                        .arg(source));
    }
    renommer(source, cible);
}

void OuvertureBase::supprimerToutesLesBases() const
{
    // "orvantis_.db" too: a company code with no allowed character gives it.
    static const QRegularExpression motif(
        QRegularExpression::anchoredPattern(QStringLiteral("orvantis(_[A-Za-z0-9_-]*)?\\.db(-wal|-shm|-journal)?")));
    const QDir dossier(_dossier);
    for (const QString &nom : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (nom == nomPointeur || motif.match(nom).hasMatch())
            supprimer(dossier.filePath(nom));
    }
}
