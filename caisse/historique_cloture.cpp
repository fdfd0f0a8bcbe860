/*
 * Rebuilds the story of a session's declared cash as one list, then reads conclusions from it.
 * historiqueCloture joins three sources in a fixed order: the session's own declaration, the steps
 * received from the server, and the corrections still in the outbox. correctionEnCours and
 * effectifCloture touch no database: they walk that list from start to end and let later lines
 * override earlier ones. The order of the list and the exact action words are therefore what the
 * functions here rely on.
 */
#include "caisse/historique_cloture.h"
#include "data/operations_en_attente.h"

#include "data/app_database.h"
#include "data/caisse/caisse_regularisations.h"
#include "domain/monnaie_de_base.h"

#include <QSet>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

// A missing key, a null and a value of another type all give none, so callers need not tell them
// apart.
std::optional<QString> texteDe(const Json &payload, const char *cle)
{
    const auto trouve = payload.find(cle);
    if (trouve == payload.end() || !trouve->is_string())
        return std::nullopt;
    return QString::fromStdString(trouve->get<std::string>());
}

// A text with an offset (UTC included) is moved to local time; one without
// is local already.
std::optional<QDateTime> dateDuServeur(const std::optional<QString> &texte)
{
    if (!texte)
        return std::nullopt;
    // With a workstation at UTC+2, 10:00:00Z becomes 12:00. Unreadable text gives no date, and the
    // step is still listed.
    const QDateTime lue = QDateTime::fromString(*texte, Qt::ISODateWithMs);
    if (!lue.isValid())
        return std::nullopt;
    return lue.toLocalTime();
}

// The starting point of the list: it has no amount before, and effectifCloture finds it by its
// action word.
LigneHistoriqueCloture declaration(const SessionCaisseLocale &session)
{
    return {.action = QStringLiteral("declaration"),
            .date = session.fermeeLe(),
            .montantApresMineur = session.declareMineur(),
            .ecartApresMineur = session.ecartMineur(),
            .origine = QStringLiteral("origine")};
}

LigneHistoriqueCloture etapeDuServeur(const RegularisationHistoLocale &etape)
{
    return {.action = etape.action(),
            .date = dateDuServeur(etape.creeLe()),
            .auteur = etape.auteur(),
            .montantAvantMineur = etape.montantAvantMineur(),
            .montantApresMineur = etape.montantApresMineur(),
            .ecartAvantMineur = etape.ecartAvantMineur(),
            .ecartApresMineur = etape.ecartApresMineur(),
            .motif = etape.motif(),
            .origine = etape.origine(),
            .appareil = etape.appareil(),
            .regularisationUuid = etape.regularisationUuid()};
}

// From the last word of the operation's type.
QString actionDeType(const QString &type)
{
    // "session.regularisation.demander" gives "demander". The nouns returned must stay those that
    // correctionEnCours compares; whatever is neither a request nor a change counts as a
    // withdrawal.
    const QString verbe = type.section(QLatin1Char('.'), -1);
    if (verbe == QLatin1String("demander"))
        return QStringLiteral("demande");
    if (verbe == QLatin1String("modifier"))
        return QStringLiteral("modification");
    return QStringLiteral("annulation");
}

std::vector<OutboxOp> correctionsAEnvoyer(AppDatabase &db)
{
    const auto &outbox = db.outboxOps();
    // Ordered by id so that a request comes before the changes queued after it, which
    // historiqueCloture needs to recognise them.
    auto operations = db.selectionner(
        outbox, {.condition = operationsEnAttente(outbox),
                 .ordre = {outbox.id().croissant()}});
    std::erase_if(operations, [](const OutboxOp &operation) {
        return !operation.type().startsWith(QLatin1String("session.regularisation."));
    });
    return operations;
}

} // namespace

std::vector<LigneHistoriqueCloture> historiqueCloture(AppDatabase &db, const QString &sessionUuid)
{
    const Monnaie monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    std::vector<LigneHistoriqueCloture> lignes;

    const auto &sessions = db.sessionsCaisseLocales();
    if (const auto session = sessions.trouver(sessionUuid))
        lignes.push_back(declaration(*session));

    // Requests already listed: a waiting change or withdrawal carries no
    // session, only the request it belongs to.
    QSet<QString> demandesConnues;
    // Read before the outbox, because these steps fill the set of known requests that the waiting
    // operations are checked against.
    const auto &historique = db.regularisationsHistoriqueLocales();
    for (const auto &etape :
         db.selectionner(historique, RegularisationsHistorique::historiqueDeSession(historique, sessionUuid))) {
        demandesConnues.insert(etape.regularisationUuid());
        lignes.push_back(etapeDuServeur(etape));
    }

    for (const OutboxOp &operation : correctionsAEnvoyer(db)) {
        // Parsed without exceptions: a malformed payload becomes an empty object, which has
        // neither session nor request uuid, so the operation is skipped and the history still
        // displays.
        Json payload = Json::parse(operation.payload().toStdString(), nullptr, false);
        if (!payload.is_object())
            payload = Json::object();
        const QString action = actionDeType(operation.type());
        const auto uuid = texteDe(payload, "uuid");
        if (action == QLatin1String("demande")) {
            // An absent session_uuid compares as different from any session, so such a request is
            // left out as well.
            if (texteDe(payload, "session_uuid") != sessionUuid)
                continue;
        } else if (!uuid || !demandesConnues.contains(*uuid)) {
            continue;
        }
        const auto corrige = payload.find("montant_corrige");
        // Stays empty for a withdrawal, whose payload has no amount.
        std::optional<qint64> montant;
        if (corrige != payload.end())
            montant = monnaie.depuisServeur(*corrige);
        lignes.push_back({.action = action,
                          .date = operation.creeLe(),
                          .montantApresMineur = montant,
                          .motif = texteDe(payload, "motif"),
                          .origine = QStringLiteral("mobile"),
                          .appareil = QStringLiteral("Cet appareil"),
                          .enAttente = true,
                          .regularisationUuid = uuid});
        // Lets a later waiting change be matched to a request that is itself still waiting and
        // that no server step mentions.
        if (uuid)
            demandesConnues.insert(*uuid);
    }
    return lignes;
}

// Keeps one candidate while walking the list. A change replaces it whole: a sent request for 50000
// followed by a waiting change to 48000 gives 48000, marked as waiting.
std::optional<CorrectionEnCours> correctionEnCours(const std::vector<LigneHistoriqueCloture> &lignes)
{
    std::optional<CorrectionEnCours> enCours;
    for (const auto &ligne : lignes) {
        if (ligne.action == QLatin1String("demande") || ligne.action == QLatin1String("modification")) {
            enCours = CorrectionEnCours{.uuid = ligne.regularisationUuid.value_or(QString()),
                                        .montantMineur = ligne.montantApresMineur.value_or(0),
                                        .enAttente = ligne.enAttente};
        } else if (enCours
                   && (ligne.action == QLatin1String("approbation") || ligne.action == QLatin1String("refus")
                       || ligne.action == QLatin1String("annulation"))
                   && ligne.regularisationUuid == enCours->uuid) {
            // Only a step naming the same request ends it, so a refusal of an older one leaves the
            // current one open. A withdrawal still in the outbox counts already.
            enCours.reset();
        }
    }
    return enCours;
}

std::optional<EffectifCloture> effectifCloture(const std::vector<LigneHistoriqueCloture> &lignes)
{
    const auto estDeclaration = [](const LigneHistoriqueCloture &ligne) {
        return ligne.action == QLatin1String("declaration");
    };
    const auto premiere = std::find_if(lignes.begin(), lignes.end(), estDeclaration);
    // No declaration in the list means the session row was not found, and there is nothing to
    // correct.
    if (premiere == lignes.end())
        return std::nullopt;
    const qint64 declare = premiere->montantApresMineur.value_or(0);
    const qint64 ecart = premiere->ecartApresMineur.value_or(0);

    std::optional<qint64> approuve;
    // The last approval in the list wins over the earlier ones.
    for (const auto &ligne : lignes) {
        if (ligne.action == QLatin1String("approbation") && !ligne.enAttente)
            approuve = ligne.montantApresMineur;
    }
    if (!approuve)
        return EffectifCloture{.corrige = false, .declare = declare, .ecart = ecart};
    // The expected cash is declare - ecart and does not change, so the new gap is the approved
    // amount less that. Declared 50000 with a gap of -2000 means 52000 expected; 51500 approved
    // leaves -500.
    return EffectifCloture{.corrige = true, .declare = *approuve, .ecart = *approuve + ecart - declare};
}
