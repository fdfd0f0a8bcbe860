#pragma once

#include <coroutine>
#include <deque>

// Lets one coroutine at a time through a section that awaits; the others wait
// their turn, first come first served. For coroutines of one thread.
//
//     const auto passage = co_await verrou.prendre();
class VerrouAsynchrone
{
public:
    // Holds the section while it lives; its end lets the next waiter in.
    class Passage
    {
    public:
        explicit Passage(VerrouAsynchrone &verrou) : _verrou(verrou) {}
        Passage(const Passage &) = delete;
        Passage &operator=(const Passage &) = delete;
        ~Passage() { _verrou._rendre(); }

    private:
        VerrouAsynchrone &_verrou;
    };

    class Attente
    {
    public:
        explicit Attente(VerrouAsynchrone &verrou) : _verrou(verrou) {}
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> suite) { _verrou._enAttente.push_back(suite); }
        Passage await_resume() noexcept { return Passage(_verrou); }

    private:
        VerrouAsynchrone &_verrou;
    };

    Attente prendre() { return Attente(*this); }

private:
    void _rendre();

    bool _pris = false;
    std::deque<std::coroutine_handle<>> _enAttente;
};
