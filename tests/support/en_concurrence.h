#pragma once

#include "data/ouverture_base.h"
#include "data/orvantis_exception.h"
#include "tests/support/app_temporaire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// A second writer landing while a first operation is inside its write: the
// first service's uuid maker calls avantUuid() before each uuid; at the
// declencheur-th one, seconde runs on another connection to the same file,
// in another thread, with a service of its own, and the first waits a
// moment before it goes on, long enough for seconde to read what is not
// committed yet if it read outside its transaction. Gives seconde's
// refusal, if any: its code, or what lire reads of it.
template<class Service>
class EnConcurrence
{
public:
    using Lecture = const QString &(OrvantisException::*)() const noexcept;

    explicit EnConcurrence(AppTemporaire &app, Lecture lire = &OrvantisException::code) : _app(app), _lire(lire) {}

    // To call from the first service's uuid maker.
    void avantUuid()
    {
        if (!_lancer || ++_donnes != _declencheur || _autre.joinable())
            return;
        _autre = std::thread([this] {
            const std::unique_ptr<AppDatabase> connexion =
                ouvrirBaseChiffree(_app.chemin(), AppTemporaire::cle(), [this] { return _app.maintenant; });
            int n = 0;
            Service deuxieme(*connexion, [this] { return _app.maintenant; },
                             [&n] { return QStringLiteral("autre-%1").arg(++n); });
            try {
                _lancer(deuxieme);
            } catch (const OrvantisException &e) {
                _refus = (e.*_lire)();
            } catch (const std::exception &e) {
                _refus = QStringLiteral("échec inattendu : ") + QString::fromUtf8(e.what());
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    std::optional<QString> lancer(const std::function<void()> &premiere, std::function<void(Service &)> seconde,
                                  int declencheur)
    {
        _refus.reset();
        _donnes = 0;
        _declencheur = declencheur;
        _lancer = std::move(seconde);
        premiere();
        _lancer = {};
        if (_autre.joinable())
            _autre.join();
        else
            ADD_FAILURE() << "la seconde operation n'a pas ete lancee";
        return _refus;
    }

private:
    AppTemporaire &_app;
    Lecture _lire;
    std::function<void(Service &)> _lancer;
    std::thread _autre;
    int _donnes = 0;
    int _declencheur = 0;
    std::optional<QString> _refus;
};
