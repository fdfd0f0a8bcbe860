/*
 * Turns status words into theme colours and passes short messages to the snack bar, with the error
 * role for failures. Nothing is kept between calls but the word sets.
 */
#include "ui/commun/fonctions_en_ligne.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/snack.h"

#include <QSet>

QColor couleurStatut(const QString &statut)
{
    // Built at the first call and kept. No word stands in two sets, so the order of the tests
    // below doesn't matter; a word added to two of them would take the colour tested first.
    static const QSet<QString> verts = {QStringLiteral("accepte"), QStringLiteral("valide"), QStringLiteral("recu"),
                                        QStringLiteral("active"), QStringLiteral("rentable")};
    static const QSet<QString> rouges = {QStringLiteral("refuse"), QStringLiteral("annule"),
                                         QStringLiteral("epuisee"), QStringLiteral("deficitaire"),
                                         QStringLiteral("depasse")};
    static const QSet<QString> oranges = {QStringLiteral("soumis"),       QStringLiteral("en_etude"),
                                          QStringLiteral("a_modifier"),   QStringLiteral("envoye"),
                                          QStringLiteral("a_surveiller"), QStringLiteral("risque_perte"),
                                          QStringLiteral("alerte")};
    if (verts.contains(statut))
        return QColor::fromRgba(couleurs::vertAJour);
    if (rouges.contains(statut))
        return QColor::fromRgba(couleurs::rouge);
    if (oranges.contains(statut))
        return QColor::fromRgba(couleurs::enAttenteEnvoi);
    // Matching is exact and case-sensitive: "accepte" is green, while "Accepte", an empty word or
    // an unknown one ends here.
    return QColor::fromRgba(couleurs::gris);
}

void infoEnLigne(QWidget *contexte, const QString &texte, bool erreur)
{
    afficherSnack(contexte, texte, erreur ? Role::erreur : Role::texte);
}
