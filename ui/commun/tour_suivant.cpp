#include "ui/commun/tour_suivant.h"

#include <QPointer>
#include <QTimer>

#include <deque>

namespace tour_suivant {

namespace {

struct Etape
{
    // Null for a step that belongs to no object.
    QPointer<QObject> contexte;
    bool sansContexte;
    std::function<void()> faire;
};

struct File
{
    std::deque<Etape> etapes;
    QTimer minuterie;
    QObject relais;
    bool arme = false;

    File()
    {
        minuterie.setSingleShot(true);
        minuterie.setInterval(0);
        QObject::connect(&minuterie, &QTimer::timeout, [this] { executerUne(); });
    }

    // The events posted so far go first (the paint of what the last step
    // built among them), then the timers' turn runs the next step.
    void armer()
    {
        if (arme)
            return;
        arme = true;
        QMetaObject::invokeMethod(&relais, [this] { minuterie.start(); }, Qt::QueuedConnection);
    }

    void executerUne()
    {
        arme = false;
        // The steps whose object went cost no turn.
        while (!etapes.empty()) {
            Etape etape = std::move(etapes.front());
            etapes.pop_front();
            if (etape.sansContexte || etape.contexte) {
                etape.faire();
                break;
            }
        }
        if (!etapes.empty())
            armer();
    }
};

File &file()
{
    static File instance;
    return instance;
}

} // namespace

void plusTard(QObject *contexte, std::function<void()> etape)
{
    File &f = file();
    f.etapes.push_back({contexte, contexte == nullptr, std::move(etape)});
    f.armer();
}

bool enAttente()
{
    return !file().etapes.empty();
}

} // namespace tour_suivant
