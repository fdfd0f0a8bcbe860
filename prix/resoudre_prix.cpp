/*
 * Picks the price of the best rule that applies to one line. A single pass drops the rules whose
 * conditions are not met and keeps the highest ranked of the rest. It reads no clock or database,
 * so the same arguments give the same price.
 */
#include "prix/resoudre_prix.h"

#include <tuple>

namespace {

bool sansLimite(const std::optional<QString> &jour)
{
    return !jour || jour->isEmpty();
}

// A value of none never meets a limit that is set.
bool respecte(const std::optional<QString> &limite, const std::optional<QString> &donnee)
{
    return !limite || limite == donnee;
}

bool applicable(const RegleMoteur &regle, const std::optional<QString> &categorieUuid,
                const std::optional<QString> &contexteUuid, const QString &aujourdhui,
                const std::optional<QString> &magasinUuid, qint64 quantiteMilli)
{
    // Both ends of the period are included. Comparing texts gives calendar order because days are
    // written year first with padding, and sansLimite is tested first so that an empty optional is
    // never dereferenced.
    return regle.actif && (sansLimite(regle.dateDebut) || *regle.dateDebut <= aujourdhui)
        && (sansLimite(regle.dateFin) || *regle.dateFin >= aujourdhui)
        && (!regle.quantiteMinMilli || quantiteMilli >= *regle.quantiteMinMilli)
        && respecte(regle.contexteUuid, contexteUuid) && respecte(regle.categorieUuid, categorieUuid)
        && respecte(regle.magasinUuid, magasinUuid);
}

auto rang(const RegleMoteur &regle)
{
    // Compared from left to right: a rule with score 2 and priority 0 beats one with score 1 and
    // priority 99. With no minimum the third part is -1, so even a minimum of 0 ranks above none.
    return std::tuple(regle.score(), regle.priorite, regle.quantiteMinMilli.value_or(-1), regle.ordre);
}

bool meilleure(const RegleMoteur &regle, const RegleMoteur &autre)
{
    const auto a = rang(regle);
    const auto b = rang(autre);
    // On equal ranks the smaller uuid wins, which keeps the choice independent of the order in
    // which the rules arrive.
    return a != b ? a > b : regle.uuid < autre.uuid;
}

} // namespace

std::optional<ResultatPrix> resoudrePrix(const std::vector<RegleMoteur> &regles,
                                         const std::optional<QString> &categorieUuid,
                                         const std::optional<QString> &contexteUuid, const QString &aujourdhui,
                                         const std::optional<QString> &magasinUuid, qint64 quantiteMilli)
{
    // Points into regles, which is not modified during the pass; only the price is copied out.
    const RegleMoteur *choisie = nullptr;
    for (const RegleMoteur &regle : regles) {
        if (applicable(regle, categorieUuid, contexteUuid, aujourdhui, magasinUuid, quantiteMilli)
            && (!choisie || meilleure(regle, *choisie)))
            choisie = &regle;
    }
    if (!choisie)
        return std::nullopt;
    return ResultatPrix{.prixMineur = choisie->prixMineur};
}
