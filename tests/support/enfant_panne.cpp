// A child that asks the disk for four changes through the power cut's layer,
// below any database: 1000 bytes "a" written into the empty file given,
// synced, 32 bytes "b" written over its start, synced. ORVANTIS_PANNE cuts
// it; the test reads what the cut left.

#include "tests/support/panne_courant.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    installerPanneCourant();
    if (argc != 2) {
        std::fprintf(stderr, "usage : enfant_panne <fichier>\n");
        return 2;
    }
    sqlite3_initialize();
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    // The layer lays its own record before the inner file's: as SQLite does,
    // the whole room, aligned for both.
    std::vector<std::max_align_t> place(size_t(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    auto *fichier = reinterpret_cast<sqlite3_file *>(place.data());
    int options = 0;
    if (vfs->xOpen(vfs, argv[1], fichier, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE, &options) != SQLITE_OK)
        return 1;
    const std::vector<char> a(1000, 'a');
    const std::vector<char> b(32, 'b');
    const bool fait = fichier->pMethods->xWrite(fichier, a.data(), int(a.size()), 0) == SQLITE_OK
                      && fichier->pMethods->xSync(fichier, SQLITE_SYNC_NORMAL) == SQLITE_OK
                      && fichier->pMethods->xWrite(fichier, b.data(), int(b.size()), 0) == SQLITE_OK
                      && fichier->pMethods->xSync(fichier, SQLITE_SYNC_NORMAL) == SQLITE_OK;
    fichier->pMethods->xClose(fichier);
    return fait ? 0 : 1;
}
