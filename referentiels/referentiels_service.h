#pragma once

#include "gestion/service_local.h"

#include <QString>

#include <optional>

class MoyenPaiementLocal;
class TvaLocale;

// The company's reference lists changed on the workstation: VAT rates,
// payment means and currencies, each change checked, then written with its
// outbox operation and undo snapshot in one transaction. A refusal is a
// GestionException thrown before anything is written; a modification that
// changes nothing writes nothing. Nothing is cached between calls.
class ReferentielsService : public ServiceLocal
{
public:
    ReferentielsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    void creerTva(const QString &code, double taux);
    // changements: any of "taux" (a number) and "actif"; null keeps the stored value.
    void modifierTva(const QString &code, const Json &changements);
    void supprimerTva(const QString &code);

    // Returns the code the new means is kept under, made from its name.
    QString creerMoyen(const QString &nom);
    // changements: any of "nom", "ordre" (an integer) and "actif".
    void modifierMoyen(const QString &code, const Json &changements);
    void supprimerMoyen(const QString &code);

    // changements: any of "taux_conversion" (a number), "symbole" and "actif".
    void modifierDevise(const QString &codeIso, const Json &changements);

    // The code made from a payment means' name: lower case, French accents
    // dropped, every run of other characters one hyphen, none at the ends;
    // "moyen" when nothing is left.
    static QString _slug(const QString &nom);
    // The means every sale may need: renamed or moved, never switched off or deleted.
    static bool estMoyenProtege(const QString &code);

private:
    std::optional<TvaLocale> _tva(const QString &code);
    std::optional<MoyenPaiementLocal> _moyen(const QString &code);
    bool _moyenUtilise(const QString &code);
};
