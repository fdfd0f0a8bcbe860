/*
 * Gives gtest readable text for payments, lines and sessions when a comparison fails, and lets
 * tests fetch one session by its uuid. The printers sit outside the unnamed namespace because
 * gtest finds them through the types of their arguments.
 */
#include "tests/caisse/banc_brouillard.h"

#include <gtest/gtest.h>

namespace {

// Prints a missing amount as a word, so that it cannot be confused with 0.
std::string texte(const std::optional<qint64> &valeur)
{
    return valeur ? std::to_string(*valeur) : std::string("nul");
}

std::string texte(const std::optional<QString> &valeur)
{
    return valeur ? valeur->toStdString() : std::string("nul");
}

} // namespace

void PrintTo(const PaiementBrouillard &paiement, std::ostream *flux)
{
    *flux << paiement.moyen.toStdString() << ' ' << paiement.montantMineur;
}

void PrintTo(const LigneBrouillard &ligne, std::ostream *flux)
{
    *flux << '{' << ligne.quand.toString(Qt::ISODate).toStdString() << ' ' << ligne.libelle.toStdString() << " [";
    // Each payment is closed by a semicolon, the last one too, as in [especes 500;].
    for (const PaiementBrouillard &paiement : ligne.paiements) {
        PrintTo(paiement, flux);
        *flux << ';';
    }
    *flux << "] especes " << ligne.especesMineur << " total " << ligne.totalMineur << '}';
}

// Declared amount and gap are printed as initial/current; the open and corrected marks appear only
// when set.
void PrintTo(const SessionBrouillard &session, std::ostream *flux)
{
    *flux << '{' << session.uuid.toStdString() << " magasin " << texte(session.magasin) << " caissier "
          << texte(session.caissier) << " ouverte " << session.ouverteLe.toString(Qt::ISODate).toStdString()
          << (session.ouverte ? " (ouverte)" : "") << " fond " << session.fondMineur << " declare "
          << texte(session.declareInitialMineur) << "/" << texte(session.declareMineur) << " ecart "
          << texte(session.ecartInitialMineur) << "/" << texte(session.ecartMineur)
          << (session.corrigee ? " corrigee" : "") << " ventes " << session.nbVentes << " ca " << session.caMineur
          << '}';
}

BancBrouillard::BancBrouillard()
    : DonneesBrouillard(base())
{
}

// Queries the service again on each call.
SessionBrouillard BancBrouillard::session(const QString &uuid)
{
    for (SessionBrouillard &session : service.sessions()) {
        if (session.uuid == uuid)
            return session;
    }
    // Does not stop the test: the caller receives a default session.
    ADD_FAILURE() << "session absente : " << uuid.toStdString();
    return {};
}
