#include "data/sur_un_fil.h"

#include <openssl/crypto.h>

#include <QThreadPool>

void detail::lancerSurUnFil(std::function<void()> tache)
{
    QThreadPool::globalInstance()->start([tache = std::move(tache)] {
        tache();
        // The cipher leaves state on every thread that reads the file. Qt's
        // threads end detached: one still ending as the program exits would
        // free that state after OpenSSL's exit handler had freed it, and
        // abort the exit. So each task gives it back on its own thread.
        OPENSSL_thread_stop();
    });
}
