#pragma once

#include "socle/base/operation_interrompue_exception.h"

#include <QCoro/QCoroTask>

#include <memory>

// Lets a coroutine that outlives what it works for stop before it touches
// it. Once its source has been invalidated, or destroyed, every wait the
// garde wraps ends in OperationInterrompueException, a failure of the awaited
// task included, so that no handler runs on a session that is gone.
//
//     const auto jeton = co_await garde(_secrets.jeton());
class Garde
{
public:
    class Source;

    bool valide() const { return *_valide; }
    void verifier() const;

    template<class T>
    QCoro::Task<T> operator()(QCoro::Task<T> tache) const
    {
        // A copy: the garde the caller holds may be a temporary.
        const Garde garde = *this;
        try {
            T valeur = co_await std::move(tache);
            garde.verifier();
            co_return valeur;
        } catch (const OperationInterrompueException &) {
            throw;
        } catch (...) {
            garde.verifier();
            throw;
        }
    }

    QCoro::Task<> operator()(QCoro::Task<> tache) const;

private:
    explicit Garde(std::shared_ptr<const bool> valide) : _valide(std::move(valide)) {}

    std::shared_ptr<const bool> _valide;
};

// Hands out gardes and ends them all at once.
class Garde::Source
{
public:
    Source() = default;
    ~Source() { *_valide = false; }
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    Garde garde() const { return Garde(_valide); }
    // The gardes handed out so far turn invalid; those handed out later are valid.
    void invalider();

private:
    std::shared_ptr<bool> _valide = std::make_shared<bool>(true);
};
