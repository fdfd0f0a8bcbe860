// A task on the worker threads: what it captured (a connection, in the
// product) goes on its own thread, before its future ends, whether the
// work returned or threw.

#include "data/sur_un_fil.h"

#include <QSemaphore>
#include <QThread>

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>

namespace {

struct Suivi
{
    // The work waits for it, so that the future it reads is the task's.
    QSemaphore futureConnue;
    QFuture<int> future;
    QThread *filDeDepart = nullptr;
    bool futureFinieAuDepart = true;
};

// What the work captures: it notes, as it goes, on which thread and whether
// the future had ended.
struct Capture
{
    Suivi &suivi;

    ~Capture()
    {
        suivi.filDeDepart = QThread::currentThread();
        suivi.futureFinieAuDepart = suivi.future.isFinished();
    }
};

TEST(SurUnFil, ceQueLeTravailACaptureEstLibereSurSonFilAvantLaFinDeSaFuture)
{
    for (const bool echoue : {false, true}) {
        SCOPED_TRACE(echoue ? "le travail lance une exception" : "le travail rend un résultat");
        Suivi suivi;
        suivi.future = surUnFil([capture = std::make_shared<Capture>(suivi), echoue] {
            capture->suivi.futureConnue.acquire();
            if (echoue)
                throw std::runtime_error("échec");
            return 7;
        });
        suivi.futureConnue.release();
        if (echoue)
            EXPECT_THROW(suivi.future.waitForFinished(), std::runtime_error);
        else
            EXPECT_EQ(suivi.future.result(), 7);
        EXPECT_NE(suivi.filDeDepart, nullptr);
        EXPECT_NE(suivi.filDeDepart, QThread::currentThread());
        EXPECT_FALSE(suivi.futureFinieAuDepart);
    }
}

} // namespace
