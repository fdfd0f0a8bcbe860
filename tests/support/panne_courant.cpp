#include "tests/support/panne_courant.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr qint64 secteur = 512;

// One change to a file since its last sync, in the order asked.
struct Changement
{
    bool troncature = false;
    // Where the write starts, or the size the truncation leaves.
    qint64 position = 0;
    QByteArray octets{};
};

// What the disk holds of a file for sure, and what it may still lose.
struct Suivi
{
    // -1 until the first change after a sync: the file is then as synced.
    qint64 tailleSynchronisee = -1;
    // The synced bytes of each sector changed since, by sector number.
    std::map<qint64, QByteArray> avant;
    std::vector<Changement> changements;
};

// A name a folder gained or lost since its last sync.
struct Nom
{
    std::string chemin;
    // A deleted file lives on under this name until the folder is synced,
    // so that the cut can bring it back; empty for a creation.
    std::string cache{};
};

struct Etat
{
    std::mutex verrou;
    sqlite3_vfs *interieur = nullptr;
    std::mt19937 hasard;
    int rang = 0;
    int changements = 0;
    int caches = 0;
    std::map<std::string, Suivi> suivis;
    std::map<std::string, std::vector<Nom>> nomsParDossier;
};

Etat *etat = nullptr;

struct Enveloppe
{
    sqlite3_file base;
    // Null for the files no power cut concerns (temporary ones).
    std::string *chemin;
    // Set, as the unix VFS does, for a journal or log opened to be created:
    // its first sync also syncs its folder.
    bool syncDossier;

    sqlite3_file *interieur() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

Enveloppe *enveloppe(sqlite3_file *fichier)
{
    return reinterpret_cast<Enveloppe *>(fichier);
}

std::string dossierDe(const std::string &chemin)
{
    return QFileInfo(QString::fromStdString(chemin)).absolutePath().toStdString();
}

void ecrireTout(int descripteur, const char *octets, qint64 taille, qint64 position)
{
    while (taille > 0) {
        const ssize_t ecrits = pwrite(descripteur, octets, size_t(taille), position);
        if (ecrits <= 0) {
            std::perror("panne de courant : pwrite");
            std::abort();
        }
        octets += ecrits;
        taille -= ecrits;
        position += ecrits;
    }
}

// The file as the cut leaves it: its synced sectors, and of each change
// since, all, nothing or some sectors, as the seed draws.
void reconstruire(const std::string &chemin, const Suivi &suivi, std::mt19937 &hasard)
{
    std::map<qint64, QByteArray> image;
    for (const auto &[numero, octets] : suivi.avant)
        image[numero] = octets.leftJustified(secteur, '\0');
    qint64 taille = suivi.tailleSynchronisee;
    const auto secteurImage = [&](qint64 numero) -> QByteArray & {
        auto trouve = image.find(numero);
        if (trouve == image.end())
            // Every synced sector changed is in `avant`: this one lies past
            // the synced end.
            trouve = image.emplace(numero, QByteArray(secteur, '\0')).first;
        return trouve->second;
    };

    for (const Changement &changement : suivi.changements) {
        // 0: reached the disk, 1: lost, 2: torn, sector by sector.
        const unsigned sort = hasard() % 3;
        if (changement.troncature) {
            if (sort == 1)
                continue;
            taille = changement.position;
            // What a later write extends the file over again reads as zeros.
            for (auto &[numero, octets] : image)
                for (qint64 i = std::max<qint64>(0, taille - numero * secteur); i < secteur; ++i)
                    octets[i] = '\0';
            continue;
        }
        const qint64 fin = changement.position + changement.octets.size();
        for (qint64 numero = changement.position / secteur; numero * secteur < fin; ++numero) {
            const bool garde = sort == 0 || (sort == 2 && hasard() % 2 == 0);
            if (!garde)
                continue;
            const qint64 debut = std::max(changement.position, numero * secteur);
            const qint64 bout = std::min(fin, (numero + 1) * secteur);
            secteurImage(numero).replace(int(debut - numero * secteur), int(bout - debut),
                                         changement.octets.mid(int(debut - changement.position), int(bout - debut)));
            taille = std::max(taille, bout);
        }
    }

    const int descripteur = open(chemin.c_str(), O_RDWR);
    if (descripteur < 0 && errno == ENOENT)
        // Deleted by the program itself, not through SQLite: its fate is
        // not this layer's to draw.
        return;
    if (descripteur < 0) {
        std::perror("panne de courant : open");
        std::abort();
    }
    // Past the synced end, what no kept write reached reads as zeros. The
    // sector the synced end falls in holds synced bytes: it is only written
    // again when a change touched it, and `avant` then has it.
    for (qint64 numero = (suivi.tailleSynchronisee + secteur - 1) / secteur; numero * secteur < taille; ++numero)
        secteurImage(numero);
    for (const auto &[numero, octets] : image) {
        const qint64 debut = numero * secteur;
        if (debut < taille)
            ecrireTout(descripteur, octets.constData(), std::min(secteur, taille - debut), debut);
    }
    if (ftruncate(descripteur, taille) != 0) {
        std::perror("panne de courant : ftruncate");
        std::abort();
    }
    close(descripteur);
}

[[noreturn]] void couper()
{
    for (const auto &[chemin, suivi] : etat->suivis)
        reconstruire(chemin, suivi, etat->hasard);
    for (const auto &[dossier, noms] : etat->nomsParDossier) {
        for (auto nom = noms.rbegin(); nom != noms.rend(); ++nom) {
            const int code = nom->cache.empty() ? unlink(nom->chemin.c_str())
                                                : rename(nom->cache.c_str(), nom->chemin.c_str());
            // A file created through SQLite may have been deleted by the
            // program without it.
            if (code != 0 && !(nom->cache.empty() && errno == ENOENT)) {
                std::perror("panne de courant : nom");
                std::abort();
            }
        }
    }
    std::fprintf(stderr, "panne de courant au changement %d\n", etat->rang);
    std::fflush(stderr);
    kill(getpid(), SIGKILL);
    std::abort();
}

// Counts one change asked of the disk; the cut comes before the rang-th.
void changer()
{
    if (++etat->changements == etat->rang)
        couper();
}

void dossierSynchronise(const std::string &dossier)
{
    const auto noms = etat->nomsParDossier.find(dossier);
    if (noms == etat->nomsParDossier.end())
        return;
    for (const Nom &nom : noms->second) {
        if (!nom.cache.empty()) {
            unlink(nom.cache.c_str());
            etat->suivis.erase(nom.cache);
        }
    }
    etat->nomsParDossier.erase(noms);
}

// Called before a change to the file: keeps the synced bytes it will touch.
Suivi &suivre(Enveloppe *fichier, qint64 debut, qint64 fin)
{
    Suivi &suivi = etat->suivis[*fichier->chemin];
    if (suivi.tailleSynchronisee < 0) {
        sqlite3_int64 taille = 0;
        fichier->interieur()->pMethods->xFileSize(fichier->interieur(), &taille);
        suivi.tailleSynchronisee = taille;
    }
    fin = std::min(fin, suivi.tailleSynchronisee);
    for (qint64 numero = debut / secteur; numero * secteur < fin; ++numero) {
        if (suivi.avant.contains(numero))
            continue;
        const qint64 taille = std::min(secteur, suivi.tailleSynchronisee - numero * secteur);
        QByteArray octets(int(taille), '\0');
        fichier->interieur()->pMethods->xRead(fichier->interieur(), octets.data(), int(taille), numero * secteur);
        suivi.avant.emplace(numero, std::move(octets));
    }
    return suivi;
}

int fermer(sqlite3_file *fichier)
{
    Enveloppe *moi = enveloppe(fichier);
    const int code = moi->interieur()->pMethods->xClose(moi->interieur());
    delete moi->chemin;
    return code;
}

int lire(sqlite3_file *fichier, void *octets, int taille, sqlite3_int64 position)
{
    return enveloppe(fichier)->interieur()->pMethods->xRead(enveloppe(fichier)->interieur(), octets, taille, position);
}

int ecrire(sqlite3_file *fichier, const void *octets, int taille, sqlite3_int64 position)
{
    Enveloppe *moi = enveloppe(fichier);
    if (!moi->chemin)
        return moi->interieur()->pMethods->xWrite(moi->interieur(), octets, taille, position);
    const std::lock_guard garde(etat->verrou);
    changer();
    Suivi &suivi = suivre(moi, position, position + taille);
    suivi.changements.push_back({.position = position, .octets = QByteArray(static_cast<const char *>(octets), taille)});
    return moi->interieur()->pMethods->xWrite(moi->interieur(), octets, taille, position);
}

int tronquer(sqlite3_file *fichier, sqlite3_int64 taille)
{
    Enveloppe *moi = enveloppe(fichier);
    if (!moi->chemin)
        return moi->interieur()->pMethods->xTruncate(moi->interieur(), taille);
    const std::lock_guard garde(etat->verrou);
    changer();
    Suivi &suivi = suivre(moi, taille, std::numeric_limits<qint64>::max());
    suivi.changements.push_back({.troncature = true, .position = taille});
    return moi->interieur()->pMethods->xTruncate(moi->interieur(), taille);
}

int synchroniser(sqlite3_file *fichier, int options)
{
    Enveloppe *moi = enveloppe(fichier);
    if (!moi->chemin)
        return moi->interieur()->pMethods->xSync(moi->interieur(), options);
    const std::lock_guard garde(etat->verrou);
    changer();
    const int code = moi->interieur()->pMethods->xSync(moi->interieur(), options);
    if (code == SQLITE_OK) {
        etat->suivis.erase(*moi->chemin);
        if (std::exchange(moi->syncDossier, false))
            dossierSynchronise(dossierDe(*moi->chemin));
    }
    return code;
}

int taille(sqlite3_file *fichier, sqlite3_int64 *resultat)
{
    return enveloppe(fichier)->interieur()->pMethods->xFileSize(enveloppe(fichier)->interieur(), resultat);
}

int verrouiller(sqlite3_file *fichier, int niveau)
{
    return enveloppe(fichier)->interieur()->pMethods->xLock(enveloppe(fichier)->interieur(), niveau);
}

int deverrouiller(sqlite3_file *fichier, int niveau)
{
    return enveloppe(fichier)->interieur()->pMethods->xUnlock(enveloppe(fichier)->interieur(), niveau);
}

int verrouReserve(sqlite3_file *fichier, int *resultat)
{
    return enveloppe(fichier)->interieur()->pMethods->xCheckReservedLock(enveloppe(fichier)->interieur(), resultat);
}

int controler(sqlite3_file *fichier, int operation, void *argument)
{
    return enveloppe(fichier)->interieur()->pMethods->xFileControl(enveloppe(fichier)->interieur(), operation, argument);
}

int tailleSecteur(sqlite3_file *fichier)
{
    return enveloppe(fichier)->interieur()->pMethods->xSectorSize(enveloppe(fichier)->interieur());
}

int caracteristiques(sqlite3_file *fichier)
{
    return enveloppe(fichier)->interieur()->pMethods->xDeviceCharacteristics(enveloppe(fichier)->interieur());
}

// The shared-memory index is rebuilt from the log by the first opening after
// a cut: what a power cut leaves of it does not matter.
int projeterMemoire(sqlite3_file *fichier, int region, int taille, int etendre, void volatile **adresse)
{
    return enveloppe(fichier)->interieur()->pMethods->xShmMap(enveloppe(fichier)->interieur(), region, taille, etendre,
                                                               adresse);
}

int verrouillerMemoire(sqlite3_file *fichier, int decalage, int nombre, int options)
{
    return enveloppe(fichier)->interieur()->pMethods->xShmLock(enveloppe(fichier)->interieur(), decalage, nombre,
                                                                options);
}

void barriereMemoire(sqlite3_file *fichier)
{
    enveloppe(fichier)->interieur()->pMethods->xShmBarrier(enveloppe(fichier)->interieur());
}

int libererMemoire(sqlite3_file *fichier, int supprimer)
{
    return enveloppe(fichier)->interieur()->pMethods->xShmUnmap(enveloppe(fichier)->interieur(), supprimer);
}

// Version 2: without xFetch the engine never maps the file, so that every
// read and write goes through here.
const sqlite3_io_methods methodes = {
    2, &fermer, &lire, &ecrire, &tronquer, &synchroniser, &taille, &verrouiller, &deverrouiller, &verrouReserve,
    &controler, &tailleSecteur, &caracteristiques, &projeterMemoire, &verrouillerMemoire, &barriereMemoire,
    &libererMemoire, nullptr, nullptr,
};

int ouvrir(sqlite3_vfs *, const char *nom, sqlite3_file *fichier, int options, int *optionsSortie)
{
    Enveloppe *moi = enveloppe(fichier);
    moi->base.pMethods = nullptr;
    constexpr int suivis = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL;
    const bool suivi = nom && (options & suivis);
    const bool creation = suivi && (options & SQLITE_OPEN_CREATE) && access(nom, F_OK) != 0;

    std::unique_lock garde(etat->verrou, std::defer_lock);
    if (suivi && (options & SQLITE_OPEN_CREATE)) {
        garde.lock();
        if (creation)
            changer();
    }
    const int code = etat->interieur->xOpen(etat->interieur, nom, moi->interieur(), options, optionsSortie);
    if (code != SQLITE_OK) {
        // The engine closes a file whose opening failed only when it has methods.
        if (moi->interieur()->pMethods)
            moi->interieur()->pMethods->xClose(moi->interieur());
        return code;
    }
    moi->chemin = suivi ? new std::string(nom) : nullptr;
    moi->syncDossier = suivi && (options & SQLITE_OPEN_CREATE) && !(options & SQLITE_OPEN_MAIN_DB);
    if (creation)
        etat->nomsParDossier[dossierDe(nom)].push_back({.chemin = nom});
    moi->base.pMethods = &methodes;
    return SQLITE_OK;
}

int supprimer(sqlite3_vfs *, const char *nom, int syncDossier)
{
    const std::lock_guard garde(etat->verrou);
    if (access(nom, F_OK) != 0)
        return etat->interieur->xDelete(etat->interieur, nom, syncDossier);
    changer();
    const std::string chemin(nom);
    const std::string dossier = dossierDe(chemin);
    std::vector<Nom> &noms = etat->nomsParDossier[dossier];
    const auto cree = std::find_if(noms.begin(), noms.end(),
                                   [&](const Nom &n) { return n.chemin == chemin && n.cache.empty(); });
    if (cree != noms.end()) {
        // Created since the folder's last sync: gone whether or not the cut
        // comes.
        noms.erase(cree);
        etat->suivis.erase(chemin);
        const int code = etat->interieur->xDelete(etat->interieur, nom, 0);
        if (syncDossier)
            dossierSynchronise(dossier);
        return code;
    }
    const std::string cache = chemin + ".panne-" + std::to_string(++etat->caches);
    if (rename(nom, cache.c_str()) != 0)
        return SQLITE_IOERR_DELETE;
    if (const auto suivi = etat->suivis.extract(chemin))
        etat->suivis.emplace(cache, std::move(suivi.mapped()));
    noms.push_back({.chemin = chemin, .cache = cache});
    if (syncDossier)
        dossierSynchronise(dossier);
    return SQLITE_OK;
}

// A process that ends by itself did not lose its power: the deleted files
// kept for the cut go. It tells how many changes it asked, for the test to
// draw its cuts among them.
void finirSansCoupure()
{
    const std::lock_guard garde(etat->verrou);
    for (const auto &[dossier, noms] : etat->nomsParDossier)
        for (const Nom &nom : noms)
            if (!nom.cache.empty())
                unlink(nom.cache.c_str());
    std::printf("changements %d\n", etat->changements);
    std::fflush(stdout);
}

} // namespace

void installerPanneCourant()
{
    const char *demande = std::getenv(variablePanneCourant);
    if (!demande)
        return;
    unsigned graine = 0;
    int rang = 0;
    if (std::sscanf(demande, "%u %d", &graine, &rang) != 2 || rang < 1) {
        std::fprintf(stderr, "%s attend « <graine> <rang> » : %s\n", variablePanneCourant, demande);
        std::exit(2);
    }
    etat = new Etat;
    etat->interieur = sqlite3_vfs_find(nullptr);
    etat->hasard.seed(graine);
    etat->rang = rang;

    static sqlite3_vfs vfs = *etat->interieur;
    vfs.zName = "panne_courant";
    vfs.pNext = nullptr;
    vfs.szOsFile = int(sizeof(Enveloppe)) + etat->interieur->szOsFile;
    vfs.xOpen = &ouvrir;
    vfs.xDelete = &supprimer;
    sqlite3_vfs_register(&vfs, 1);
    std::atexit(&finirSansCoupure);
}
