#include "data/ouverture_base.h"

#include "data/base_illisible_exception.h"
#include "data/connexion.h"
#include "data/sqlite_exception.h"
#include "data/tour_ecriture.h"
#include "data/traces_data.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QString nomUnique = QStringLiteral("orvantis.db");
const QString nomPointeur = QStringLiteral("base_courante.txt");
// A file being created; it takes its real name once its schema is committed.
const QString suffixeCreation = QStringLiteral(".creation");
const QStringList suffixesCompagnons = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
constexpr QFile::Permissions fichierPrive = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions dossierPrive = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The system's text is in its own language: it goes to the log, and a full
// disk is told as SQLite's own is.
[[noreturn]] void echecFichier(const QString &action, const QString &chemin, const QString &raison)
{
    const int erreurSysteme = errno;
    qCWarning(tracesData, "Impossible de %s un fichier des données : errno %d, %s", qUtf8Printable(action),
              erreurSysteme, qUtf8Printable(raison));
    const SqliteException disque(SQLITE_IOERR, raison, erreurSysteme);
    if (disque.code() == QStringLiteral("disque_plein"))
        throw disque;
    throw OrvantisException(QStringLiteral("fichier_base"),
                            QStringLiteral("Impossible de %1 « %2 » : vérifiez le disque puis réessayez.")
                                .arg(action, QDir::toNativeSeparators(chemin)));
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

// A rename or a new file is durable only once its folder is: a power cut
// may otherwise undo the name while keeping what was written after it.
void synchroniserDossier(const QString &dossier)
{
#ifndef Q_OS_WIN
    const int descripteur = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ecrit = descripteur >= 0 && ::fsync(descripteur) == 0;
    if (descripteur >= 0)
        ::close(descripteur);
    if (!ecrit)
        echecFichier(QStringLiteral("synchroniser"), dossier, QString::fromLocal8Bit(std::strerror(errno)));
#else
    Q_UNUSED(dossier);
#endif
}

// Readable by this user only: the files hold a company's data and the folder
// their names. SQLite gives its companions the database file's mode.
void assurerDossierPrive(const QString &dossier)
{
    if (!QDir(dossier).exists()) {
        QDir().mkpath(QFileInfo(dossier).absolutePath());
        QDir().mkdir(dossier, dossierPrive);
    }
    QFile::setPermissions(dossier, dossierPrive);
}

void restreindre(const QString &fichier)
{
    for (const QString &suffixe : QStringList{QString()} + suffixesCompagnons) {
        if (QFile::exists(fichier + suffixe))
            QFile::setPermissions(fichier + suffixe, fichierPrive);
    }
}

void supprimerAvecCompagnons(const QString &fichier)
{
    for (const QString &suffixe : QStringList{QString()} + suffixesCompagnons) {
        if (QFile::exists(fichier + suffixe))
            supprimer(fichier + suffixe);
    }
}

// SQLite writes a new file's first page only at its first commit: a file
// made under its real name and cut short before it would be empty there,
// which can then only be refused.
void creerSousNomProvisoire(const QString &fichier, const QString &cleHex, const AppDatabase::Horloge &horloge)
{
    const QString provisoire = fichier + suffixeCreation;
    // What an interrupted creation left never held a sale: it never had the real name.
    supprimerAvecCompagnons(provisoire);
    {
        QFile vide(provisoire);
        if (!vide.open(QIODevice::NewOnly | QIODevice::WriteOnly, fichierPrive))
            echecFichier(QStringLiteral("créer"), provisoire, vide.errorString());
    }
    {
        AppDatabase base([provisoire, cleHex] { return Connexion::ouvrir(provisoire, cleHex); }, horloge);
        // The first statement creates the whole schema in one commit.
        base.lireEtat(QStringLiteral("societe_code"));
    }
    // Closing checkpointed the log into the file; one left would part from it.
    if (QFile::exists(provisoire + QStringLiteral("-wal")))
        throw OrvantisException(QStringLiteral("base_occupee"),
                                QStringLiteral("La base « %1 » est en cours d'utilisation : réessayez dans un instant.")
                                    .arg(provisoire));
    supprimerAvecCompagnons(provisoire + QStringLiteral("-shm"));
    renommer(provisoire, fichier);
    synchroniserDossier(QFileInfo(fichier).absolutePath());
}

QString codeNettoye(const QString &codeSociete)
{
    // Unit by unit, so that both halves of a character outside the basic plane go.
    QString nettoye;
    for (const QChar unite : codeSociete) {
        const char16_t u = unite.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-')
            nettoye += unite;
    }
    return nettoye;
}

// Keyed with the database key: a company code is short enough for a plain
// digest of it to be guessed back. The cleaned code, so that codes that
// shared a file still do.
QString empreinteDe(const QString &codeSociete, const QString &cleHex)
{
    verifierCleHex(cleHex);
    const QByteArray empreinte = QMessageAuthenticationCode::hash(
        codeNettoye(codeSociete).toUtf8(), QByteArray::fromHex(cleHex.toLatin1()), QCryptographicHash::Sha256);
    return QString::fromLatin1(empreinte.toHex().left(32));
}

bool estEmpreinte(const QString &texte)
{
    static const QRegularExpression motif(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{32}")));
    return motif.match(texte).hasMatch();
}

} // namespace

std::unique_ptr<AppDatabase> ouvrirBaseChiffree(const QString &fichier, const QString &cleHex,
                                                AppDatabase::Horloge horloge)
{
    verifierCleHex(cleHex);
    const auto tour = std::make_shared<TourEcriture>();
    auto base = std::make_unique<AppDatabase>([fichier, cleHex, horloge, tour] {
        assurerDossierPrive(QFileInfo(fichier).absolutePath());
        const QFileInfo existant(fichier);
        // Made under a temporary name, a file is never empty under its own:
        // this one was emptied, and SQLite would fill it with an empty company.
        if (existant.exists() && existant.size() == 0)
            throw BaseIllisibleException(
                QStringLiteral("Base vide : le fichier « %1 » ne contient plus rien alors que ce poste en détient la clé.")
                    .arg(fichier));
        try {
            if (!existant.exists())
                creerSousNomProvisoire(fichier, cleHex, horloge);
            restreindre(fichier);
            auto connexion = Connexion::ouvrir(fichier, cleHex);
            connexion->rejoindreTour(tour, Connexion::Rang::premier);
            return connexion;
        } catch (const SqliteException &erreur) {
            qCWarning(tracesData, "Ouverture de la base impossible : %s", qUtf8Printable(codeEchec(erreur)));
            // Only a proven wrong key or damaged file is the device's data lost;
            // a full disk or an I/O error passes with its own message, for a retry.
            if (erreur.code() == QStringLiteral("base_endommagee"))
                throw BaseIllisibleException(QStringLiteral("Base illisible (clé incorrecte ou fichier corrompu)."));
            throw;
        } catch (const OrvantisException &erreur) {
            qCWarning(tracesData, "Ouverture de la base impossible : %s", qUtf8Printable(erreur.code()));
            if (erreur.code() == QStringLiteral("chiffrement_absent"))
                throw BaseIllisibleException(erreur.message());
            throw;
        }
    }, std::move(horloge));
    base->permettreLecture([fichier, cleHex] { return Connexion::ouvrir(fichier, cleHex, Connexion::Mode::lecture); });
    base->permettreEntretien([fichier, cleHex, tour] {
        auto connexion = Connexion::ouvrir(fichier, cleHex);
        connexion->rejoindreTour(tour, Connexion::Rang::entretien);
        return connexion;
    });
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

QString OuvertureBase::_nomFichier(const QString &empreinte) const
{
    return QDir(_dossier).filePath(QStringLiteral("orvantis_") + empreinte + QStringLiteral(".db"));
}

QString OuvertureBase::_ancienNom(const QString &codeSociete) const
{
    return QDir(_dossier).filePath(QStringLiteral("orvantis_") + codeNettoye(codeSociete) + QStringLiteral(".db"));
}

std::optional<QString> OuvertureBase::_lirePointeur() const
{
    QFile pointeur(_pointeur());
    if (!pointeur.exists())
        return std::nullopt;
    if (!pointeur.open(QIODevice::ReadOnly))
        echecFichier(QStringLiteral("lire"), pointeur.fileName(), pointeur.errorString());
    const QString contenu = QString::fromUtf8(pointeur.readAll()).trimmed();
    if (contenu.isEmpty())
        return std::nullopt;
    return contenu;
}

void OuvertureBase::_ecrirePointeur(const QString &empreinte) const
{
    assurerDossierPrive(_dossier);
    // Replaced whole or not at all, even if the power fails half-way.
    QSaveFile pointeur(_pointeur());
    if (!pointeur.open(QIODevice::WriteOnly) || !pointeur.setPermissions(fichierPrive)
        || pointeur.write(empreinte.toLatin1()) < 0 || !pointeur.commit())
        echecFichier(QStringLiteral("écrire"), _pointeur(), pointeur.errorString());
    synchroniserDossier(_dossier);
}

std::optional<QString> OuvertureBase::_seulFichierDeSociete() const
{
    static const QRegularExpression motif(
        QRegularExpression::anchoredPattern(QStringLiteral("orvantis_[0-9a-f]{32}\\.db")));
    std::optional<QString> trouve;
    for (const QString &nom : QDir(_dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!motif.match(nom).hasMatch())
            continue;
        if (trouve)
            return std::nullopt;
        trouve = QDir(_dossier).filePath(nom);
    }
    return trouve;
}

QString OuvertureBase::fichierBase(const QString &cleHex) const
{
    if (const auto contenu = _lirePointeur()) {
        if (estEmpreinte(*contenu))
            return _nomFichier(*contenu);
        return _migrerAncienPointeur(*contenu, cleHex);
    }
    // The pointer lost in a power cut after "orvantis.db" took the company's
    // name: that file is the only one left.
    if (!QFile::exists(fichierUnique())) {
        if (auto seul = _seulFichierDeSociete())
            return *seul;
    }
    return fichierUnique();
}

QString OuvertureBase::_migrerAncienPointeur(const QString &codeSociete, const QString &cleHex) const
{
    choisirBaseDeSociete(codeSociete, cleHex);
    return fichierDeSociete(codeSociete, cleHex);
}

QString OuvertureBase::fichierDeSociete(const QString &codeSociete, const QString &cleHex) const
{
    return _nomFichier(empreinteDe(codeSociete, cleHex));
}

QString OuvertureBase::fichierUnique() const
{
    return QDir(_dossier).filePath(nomUnique);
}

void OuvertureBase::choisirBaseDeSociete(const QString &codeSociete, const QString &cleHex) const
{
    const QString empreinte = empreinteDe(codeSociete, cleHex);
    const QString cible = _nomFichier(empreinte);
    const QString ancien = _ancienNom(codeSociete);
    const QString unique = fichierUnique();
    if (!QFile::exists(cible) && QFile::exists(ancien)) {
        // Opened and closed, so that its log is in the file before it moves.
        ouvrirBaseChiffree(ancien, cleHex)->lireEtat(QStringLiteral("societe_code"));
        _adopter(ancien, cible);
    } else if (!QFile::exists(cible) && QFile::exists(unique)) {
        std::optional<QString> proprietaire;
        {
            // Closed when the block ends, also when the read fails.
            const auto base = ouvrirBaseChiffree(unique, cleHex);
            proprietaire = base->lireEtat(QStringLiteral("societe_code"));
        }
        if (proprietaire == codeSociete)
            _adopter(unique, cible);
    }
    _ecrirePointeur(empreinte);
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
    // Before the pointer names it: a pointer kept with the rename undone would name no file.
    synchroniserDossier(_dossier);
}

void OuvertureBase::supprimerToutesLesBases() const
{
    // "orvantis_.db" too: a company code with no allowed character gave it.
    static const QRegularExpression motif(QRegularExpression::anchoredPattern(
        QStringLiteral("orvantis(_[A-Za-z0-9_-]*)?\\.db(\\.creation)?(-wal|-shm|-journal)?")));
    const QDir dossier(_dossier);
    for (const QString &nom : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (nom == nomPointeur || motif.match(nom).hasMatch())
            supprimer(dossier.filePath(nom));
    }
}
