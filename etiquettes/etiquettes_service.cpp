/*
 * Keeps the company's label models as one JSON array under a single state key, and the id of the
 * last used model under another. A read parses the whole array into entries that pair the raw JSON
 * with the model it gives, and a change rewrites the whole array from those entries, which is how
 * an entry that does not read survives a save. Saving and deleting read, change and write the list
 * inside one transaction, after refusing a text that is no array.
 */
#include "etiquettes/etiquettes_service.h"

#include "data/app_database.h"
#include "etiquettes/etiquettes_exception.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

QString cleModeles()
{
    return QStringLiteral("etiquettes_modeles");
}

QString cleDernier()
{
    return QStringLiteral("etiquettes_dernier_modele");
}

// One entry of the stored array as it stands, with the model it reads as.
struct Entree
{
    Json brut;
    std::optional<ModeleEtiquette> modele;
};

struct ListeStockee
{
    std::vector<Entree> entrees;
    // The text is no JSON array: nothing in it can be kept by a rewrite.
    bool illisible = false;
};

ListeStockee lireListe(AppDatabase &base)
{
    ListeStockee liste;
    const QString texte = base.lireEtat(cleModeles()).value_or(QString());
    // A key never written and an empty text both give an empty list, not an unreadable one, so the
    // first save can go through.
    if (texte.isEmpty())
        return liste;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested just below.
    Json tableau = Json::parse(texte.toStdString(), nullptr, false);
    if (tableau.is_discarded() || !tableau.is_array()) {
        liste.illisible = true;
        return liste;
    }
    for (Json &brut : tableau) {
        // The element is moved out of the array here, so from now on only entree.brut holds it.
        Entree entree{std::move(brut), std::nullopt};
        try {
            entree.modele = ModeleEtiquette::fromJson(entree.brut);
        } catch (const Json::exception &) {
            // Kept as it is, so that a later version or a repair can still read it.
        }
        liste.entrees.push_back(std::move(entree));
    }
    return liste;
}

// Refuses before any change is computed, so that nothing is written.
ListeStockee lireListeModifiable(AppDatabase &base)
{
    ListeStockee liste = lireListe(base);
    if (liste.illisible)
        throw EtiquettesException(
            QStringLiteral("modeles_illisibles"),
            QStringLiteral(
                "La liste des modèles enregistrés est illisible : rien n'est enregistré pour ne pas la perdre."));
    return liste;
}

void ecrireListe(AppDatabase &base, const std::vector<Entree> &entrees)
{
    Json tableau = Json::array();
    // The model wins over the raw JSON: after a save has replaced the model of an entry, its brut
    // is out of date.
    for (const Entree &entree : entrees)
        tableau.push_back(entree.modele ? entree.modele->toJson() : entree.brut);
    base.ecrireEtat(cleModeles(), QString::fromStdString(tableau.dump()));
}

} // namespace

std::vector<ModeleEtiquette> EtiquettesService::tousLesModeles() const
{
    std::vector<ModeleEtiquette> modeles = ModeleEtiquette::predefinis();
    for (ModeleEtiquette &modele : modelesPerso().modeles)
        modeles.push_back(std::move(modele));
    return modeles;
}

ModelesPerso EtiquettesService::modelesPerso() const
{
    ListeStockee liste = lireListe(_base);
    ModelesPerso perso;
    perso.listeIllisible = liste.illisible;
    for (Entree &entree : liste.entrees) {
        if (entree.modele)
            perso.modeles.push_back(std::move(*entree.modele));
        else
            ++perso.illisibles;
    }
    return perso;
}

void EtiquettesService::sauvegarder(const ModeleEtiquette &modele)
{
    if (const auto message = modele.erreur())
        throw EtiquettesException(QStringLiteral("modele_invalide"), *message);
    _base.transaction([&] {
        ListeStockee liste = lireListeModifiable(_base);
        const auto meme = std::find_if(liste.entrees.begin(), liste.entrees.end(), [&](const Entree &entree) {
            return entree.modele && entree.modele->id == modele.id;
        });
        // Replacing in place keeps the rank of the model in the list; an id not found among the
        // readable entries goes to the end.
        if (meme != liste.entrees.end())
            meme->modele = modele;
        else
            liste.entrees.push_back({Json(), modele});
        ecrireListe(_base, liste.entrees);
    });
}

void EtiquettesService::supprimer(const QString &id)
{
    _base.transaction([&] {
        ListeStockee liste = lireListeModifiable(_base);
        std::erase_if(liste.entrees, [&](const Entree &entree) { return entree.modele && entree.modele->id == id; });
        ecrireListe(_base, liste.entrees);
        // Compared with the id asked for, not with what was erased: an id absent from the list
        // still clears the memory if it was the last one used.
        if (dernierModeleId() == id)
            _base.ecrireEtat(cleDernier(), QString());
    });
}

std::optional<QString> EtiquettesService::dernierModeleId() const
{
    return _base.lireEtat(cleDernier());
}

void EtiquettesService::memoriserDernier(const QString &id)
{
    _base.ecrireEtat(cleDernier(), id);
}
