/*
 * Adds to the till bench the company, its currencies, closed sessions, correction steps and queued
 * operations, then lets a test read the closing history built from them. The constructor leaves a
 * company in XOF; the other writers add rows or change that currency and may be called in the
 * order a case needs. The results are turned into text in two ways: a short form for checking
 * order, and full printing for a failed comparison.
 */
#include "tests/caisse/banc_cloture.h"

#include "tests/support/devises_essai.h"

namespace {

// The quotes keep an empty text, printed as "", apart from an absent one, printed as -.
std::string enClair(const std::optional<QString> &texte)
{
    return texte ? '"' + texte->toStdString() + '"' : "-";
}

// An amount of zero prints as 0, so it is not mistaken for an absent one.
std::string enClair(const std::optional<qint64> &montant)
{
    return montant ? std::to_string(*montant) : "-";
}

} // namespace

// The base class has already built the database when this body runs. Both currencies are stored at
// once, so that enEuros() only has to change the company's code.
BancCloture::BancCloture()
{
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                  {.deviseBase = QStringLiteral("XOF")}));
}

// Only the company row changes: sessions written by this bench keep "XOF" as their own currency,
// before and after the call.
void BancCloture::enEuros()
{
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

// The session opens one hour before it closes: closed at 18:00, it was opened at 17:00. The
// declared amount and the difference are stored as given, without being checked against each
// other.
void BancCloture::sessionFermee(const QString &uuid, std::optional<qint64> declareMineur,
                                std::optional<qint64> ecartMineur, const QDateTime &fermeeLe)
{
    base.inserer(base.sessionsCaisseLocales(), SessionCaisseLocale({.uuid = uuid,
                                                                    .magasinCode = QStringLiteral("MAG-1"),
                                                                    .deviseCode = QStringLiteral("XOF"),
                                                                    .fondInitialMineur = 0,
                                                                    .statut = QStringLiteral("fermee"),
                                                                    .ouverteLe = fermeeLe.addSecs(-3600),
                                                                    .fermeeLe = fermeeLe,
                                                                    .declareMineur = declareMineur,
                                                                    .ecartMineur = ecartMineur}));
}

// `uuid` names the step and `regularisationUuid` the request it belongs to, so a request and its
// approval are two calls sharing the second value.
void BancCloture::etape(const QString &uuid, const QString &sessionUuid, const QString &regularisationUuid,
                        const QString &action, RegularisationsHistoriqueLocalesCompanion autres)
{
    base.inserer(base.regularisationsHistoriqueLocales(),
                 RegularisationsHistoriqueLocalesCompanion::insert(uuid, sessionUuid, regularisationUuid, action,
                                                                   std::move(autres)));
}

// The first operation is "op-1". The counter is separate from `uuids`, so queueing here does not
// shift the "uuid-N" sequence a test may expect. The payload is stored as raw text, which lets a
// case queue a malformed one.
void BancCloture::operation(const QString &type, const QString &payload, const QString &etat)
{
    base.inserer(base.outboxOps(), OutboxOpsCompanion::insert(QStringLiteral("op-%1").arg(++_operations), type,
                                                              payload, app.maintenant, {.etat = etat}));
}

// A waiting "demande" on request "r-1" gives "demande:r-1*"; without a request the colon goes too,
// leaving "demande*".
std::vector<std::string> resume(const std::vector<LigneHistoriqueCloture> &lignes)
{
    std::vector<std::string> resumees;
    for (const auto &ligne : lignes) {
        std::string texte = ligne.action.toStdString();
        if (ligne.regularisationUuid)
            texte += ':' + ligne.regularisationUuid->toStdString();
        if (ligne.enAttente)
            texte += '*';
        resumees.push_back(std::move(texte));
    }
    return resumees;
}

// GoogleTest finds this overload through the argument's namespace, so it must stay out of the
// anonymous one above. Milliseconds are printed because two dates differing only there would
// otherwise look equal.
void PrintTo(const LigneHistoriqueCloture &ligne, std::ostream *flux)
{
    *flux << ligne.action.toStdString() << " le "
          << (ligne.date ? ligne.date->toString(Qt::ISODateWithMs).toStdString() : "-")
          << (ligne.enAttente ? " (en attente)" : "") << " demande " << enClair(ligne.regularisationUuid)
          << " montant " << enClair(ligne.montantAvantMineur) << " -> " << enClair(ligne.montantApresMineur)
          << " ecart " << enClair(ligne.ecartAvantMineur) << " -> " << enClair(ligne.ecartApresMineur) << " motif "
          << enClair(ligne.motif) << " par " << enClair(ligne.auteur) << " origine " << enClair(ligne.origine)
          << " appareil " << enClair(ligne.appareil);
}

void PrintTo(const CorrectionEnCours &correction, std::ostream *flux)
{
    *flux << correction.uuid.toStdString() << " a " << correction.montantMineur
          << (correction.enAttente ? " (en attente)" : "");
}

// The first word tells which amount is in force: "corrige 48000 ecart -2000" after a correction,
// "declare ..." without one.
void PrintTo(const EffectifCloture &effectif, std::ostream *flux)
{
    *flux << (effectif.corrige ? "corrige" : "declare") << ' ' << effectif.declare << " ecart " << effectif.ecart;
}
