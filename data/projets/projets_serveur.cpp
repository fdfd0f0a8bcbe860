/*
 * Maps one server record to one partial row of a local table, with a separate function for each
 * kind of record. The uuid comes from the caller and not from the record, and each other value is
 * read from the record by its server key. The columns that insert takes by position come first,
 * and the others follow as named fields. The functions share no state and write nothing: the row
 * they return is the whole result.
 */
#include "data/projets/projets_serveur.h"

#include "data/donnees_serveur.h"

ProjetsLocauxCompanion projetDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // Named fields must stand in the order the struct declares them, or the code does not compile.
    // A field left out here would compile and silently take its default, so a new column needs its
    // own line.
    return ProjetsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("nom", QString()),
                                          {.code = donnees.texte("code"),
                                           .description = donnees.texte("description"),
                                           .clientUuid = donnees.texte("client_uuid"),
                                           .responsableUuid = donnees.texte("responsable_uuid"),
                                           .statut = donnees.texteOuDefaut("statut", QStringLiteral("planifie")),
                                           .dateDebut = donnees.texte("date_debut"),
                                           .dateFinPrevue = donnees.texte("date_fin_prevue"),
                                           .dateFinReelle = donnees.texte("date_fin_reelle"),
                                           .budgetPrevuMineur = donnees.montant("budget_prevu"),
                                           .revenuPrevuMineur = donnees.montant("revenu_prevu")});
}

// Every column goes by position and nearly all are texts, so two swapped arguments would still
// compile: check the order against insert. The fallback type is "depense".
ProjetMouvementsLocauxCompanion projetMouvementDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return ProjetMouvementsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("projet_uuid", QString()),
                                                   donnees.texteOuDefaut("type", QStringLiteral("depense")),
                                                   donnees.texteOuDefaut("libelle", QString()), donnees.montant("montant"),
                                                   donnees.texteOuDefaut("date_mouvement", QString()));
}

TachesLocalesCompanion tacheDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The project is read with no fallback here, whereas a movement's falls back to an empty text.
    // The duration's key speaks of hours and its column of hundredths, so it goes through its own
    // reader.
    return TachesLocalesCompanion::insert(uuid, donnees.texteOuDefaut("titre", QString()),
                                          {.projetUuid = donnees.texte("projet_uuid"),
                                           .description = donnees.texte("description"),
                                           .responsableUuid = donnees.texte("responsable_uuid"),
                                           .priorite = donnees.texteOuDefaut("priorite", QStringLiteral("normale")),
                                           .statut = donnees.texteOuDefaut("statut", QStringLiteral("a_faire")),
                                           .dateDebut = donnees.texte("date_debut"),
                                           .dateEcheance = donnees.texte("date_echeance"),
                                           .progression = donnees.nombreTronque("progression", 0),
                                           .dureeEstimeeCentiemes = donnees.centiemesOptionnels("duree_estimee_heures")});
}

TacheCommentairesLocauxCompanion tacheCommentaireDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The key created_at fills creeLe; the task and the text fall back to empty texts.
    return TacheCommentairesLocauxCompanion::insert(uuid, donnees.texteOuDefaut("tache_uuid", QString()),
                                                    donnees.texteOuDefaut("texte", QString()),
                                                    {.auteurNom = donnees.texte("auteur_nom"),
                                                     .creeLe = donnees.texte("created_at")});
}
