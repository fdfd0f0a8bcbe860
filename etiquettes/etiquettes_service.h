#pragma once

#include "etiquettes/modele_etiquette.h"

#include <optional>
#include <vector>

class AppDatabase;

// The company's own models as read from the state store: those that read,
// and what could not be read, kept so that nothing is lost at the next save.
struct ModelesPerso
{
    std::vector<ModeleEtiquette> modeles;
    // Stored entries that are no readable model; kept as they are on save.
    int illisibles = 0;
    // The stored text is no JSON array at all: saving and deleting are refused.
    bool listeIllisible = false;
};

// The label models: the four built-in ones and the company's, stored on this
// workstation only (state keys "etiquettes_modeles" and
// "etiquettes_dernier_modele"), never sent to the server.
class EtiquettesService
{
public:
    explicit EtiquettesService(AppDatabase &base) : _base(base) {}

    // The built-in models, then the company's readable ones in stored order.
    std::vector<ModeleEtiquette> tousLesModeles() const;
    ModelesPerso modelesPerso() const;
    // A model that is not valid is refused with its message ("modele_invalide");
    // a stored list that cannot be read refuses every write ("modeles_illisibles").
    // EtiquettesException in both cases; nothing is written.
    void sauvegarder(const ModeleEtiquette &modele);
    void supprimer(const QString &id);
    std::optional<QString> dernierModeleId() const;
    void memoriserDernier(const QString &id);

private:
    AppDatabase &_base;
};
