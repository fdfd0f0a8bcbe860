#pragma once

#include "biens/bien_saisie.h"
#include "gestion/contexte_local.h"

#include <vector>

class LecturesBiens;

// A property type the catalogue accepts, with the label the pages show.
struct TypeBien
{
    QString cle;
    QString libelle;
};

// The company's stock of properties: created, edited and removed.
class ParcBiens
{
public:
    ParcBiens(const ContexteLocal &contexte, const LecturesBiens &lectures);

    // The types in the order the pages offer them.
    static const std::vector<TypeBien> &types();

    QString creer(const BienSaisie &saisie);
    // statut: the one the form asks, the stored one unless its availability
    // switch changed it.
    void modifier(const QString &uuid, const BienSaisie &saisie, const QString &statut);
    // Refused while a sale not cancelled or a lease names it.
    void supprimer(const QString &uuid);

private:
    // The name, the type, then the amounts, in that order.
    static void _controler(const BienSaisie &saisie);

    const ContexteLocal &_contexte;
    const LecturesBiens &_lectures;
    AppDatabase &_db;
};
