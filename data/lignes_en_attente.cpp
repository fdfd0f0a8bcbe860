#include "data/lignes_en_attente.h"
#include "data/operations_en_attente.h"

#include "data/app_database.h"
#include "data/cles_naturelles.h"
#include "data/donnees_exception.h"
#include "data/instantane_annulation.h"

namespace {

std::optional<QString> texte(const nlohmann::ordered_json &objet, const char *membre)
{
    const auto trouve = objet.find(membre);
    if (trouve == objet.end() || !trouve->is_string())
        return std::nullopt;
    return QString::fromStdString(trouve->get<std::string>());
}

// The types that start with the prefix, as a range of the column: its last
// character moved on one closes it.
Condition typeCommencePar(const ColonneDe<QString> &type, const QString &prefixe)
{
    const QString fin = prefixe.chopped(1) + QChar(prefixe.back().unicode() + 1);
    return type.superieurOuEgal(prefixe) && type.inferieur(fin);
}

} // namespace

LignesEnAttente LignesEnAttente::lire(AppDatabase &base)
{
    const auto &outbox = base.outboxOps();
    // Sales and till sessions protect no row: the pull writes the company's
    // sales into mirror tables of their own, never over the till's rows. They
    // stay out of the query, so that a till's unsent day costs no read of its
    // sales at every pulled page.
    const auto operations = base.selectionner(
        outbox, {.condition = operationsEnAttente(outbox)
                              && !typeCommencePar(outbox.type(), QStringLiteral("vente."))
                              && !typeCommencePar(outbox.type(), QStringLiteral("session.")),
                 .ordre = {outbox.id().croissant()}});
    LignesEnAttente enAttente;
    for (const auto &operation : operations) {
        const auto payload = nlohmann::ordered_json::parse(operation.payload().toStdString(), nullptr, false);
        if (payload.is_object()) {
            if (auto uuid = texte(payload, "uuid"))
                enAttente._uuids.insert(*uuid);
        }
        if (!operation.annulation())
            continue;
        std::vector<nlohmann::ordered_json> entrees;
        try {
            entrees = InstantaneAnnulation::entrees(*operation.annulation());
        } catch (const DonneesException &) {
            // A snapshot that cannot be read names no row; its undo fails too.
            continue;
        }
        for (const auto &entree : entrees) {
            const auto cle = texte(entree, "uuid");
            const auto table = texte(entree, "table");
            if (cle)
                enAttente._uuids.insert(*cle);
            const auto ligne = entree.find("ligne");
            if (table && ligne != entree.end()) {
                if (auto naturelle = ClesNaturelles::deLigne(*table, *ligne))
                    enAttente._ajouterCleNaturelle(*table, *naturelle);
            }
        }
    }
    // A row the operation created has no snapshot row: its natural key is
    // the one it holds now.
    for (const auto &[table, cle] : ClesNaturelles::desLignes(base, enAttente._uuids))
        enAttente._ajouterCleNaturelle(table, cle);
    return enAttente;
}

bool LignesEnAttente::cleNaturelleEnAttente(const QString &table, const QString &cle) const
{
    return _clesNaturelles.contains(table + QChar(0x1e) + cle);
}

void LignesEnAttente::_ajouterCleNaturelle(const QString &table, const QString &cle)
{
    _clesNaturelles.insert(table + QChar(0x1e) + cle);
}

QSet<QString> uuidsEnAttente(AppDatabase &base)
{
    return LignesEnAttente::lire(base).uuids();
}
