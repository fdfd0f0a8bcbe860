/*
 * Turns a status, a priority or a user uuid into the words and colours that the project and task
 * screens show. The lookups also answer for a key they do not find: libelle gives back the key,
 * nomDe an empty string, and the colour functions a default colour. nomsUtilisateurs reads the
 * database on every call, so a caller can keep its list and pass it to nomDe for each name it
 * shows.
 */
#include "ui/projets/vocabulaire_projets.h"

#include "data/app_database.h"
#include "socle/theme/orvantis_theme.h"

#include <QProgressBar>

#include <algorithm>

namespace vocabulaire_projets {

namespace {

constexpr QRgb bleu = couleurs::etat::bleu, vert = couleurs::vert, orange = couleurs::aTraiter, rouge = couleurs::rouge,
               gris = couleurs::gris, rougeVif = couleurs::retard;

} // namespace

const Valeurs &statutsProjet()
{
    // Built at the first call and never changed after, so callers may keep the returned reference.
    static const Valeurs valeurs{{QStringLiteral("planifie"), QStringLiteral("Planifié")},
                                 {QStringLiteral("en_cours"), QStringLiteral("En cours")},
                                 {QStringLiteral("suspendu"), QStringLiteral("Suspendu")},
                                 {QStringLiteral("termine"), QStringLiteral("Terminé")},
                                 {QStringLiteral("annule"), QStringLiteral("Annulé")}};
    return valeurs;
}

const Valeurs &statutsTache()
{
    static const Valeurs valeurs{{QStringLiteral("a_faire"), QStringLiteral("À faire")},
                                 {QStringLiteral("en_cours"), QStringLiteral("En cours")},
                                 {QStringLiteral("bloque"), QStringLiteral("Bloquée")},
                                 {QStringLiteral("termine"), QStringLiteral("Terminée")}};
    return valeurs;
}

const Valeurs &priorites()
{
    static const Valeurs valeurs{{QStringLiteral("basse"), QStringLiteral("Basse")},
                                 {QStringLiteral("normale"), QStringLiteral("Normale")},
                                 {QStringLiteral("haute"), QStringLiteral("Haute")},
                                 {QStringLiteral("urgente"), QStringLiteral("Urgente")}};
    return valeurs;
}

QString libelle(const Valeurs &valeurs, const QString &cle)
{
    // A linear search over a handful of pairs; the first matching key wins.
    const auto trouve = std::find_if(valeurs.begin(), valeurs.end(), [&](const auto &v) { return v.first == cle; });
    return trouve == valeurs.end() ? cle : trouve->second;
}

QColor couleurProjet(const QString &statut)
{
    // An empty optional equals none of the values compared below, so a word that does not read as
    // a status ends in grey, as "planifie" does.
    const std::optional<ProjetLocalStatut> lu = lireProjetLocalStatut(statut);
    if (lu == ProjetLocalStatut::en_cours)
        return QColor(bleu);
    if (lu == ProjetLocalStatut::termine)
        return QColor(vert);
    if (lu == ProjetLocalStatut::suspendu)
        return QColor(orange);
    if (lu == ProjetLocalStatut::annule)
        return QColor(rouge);
    return QColor(gris);
}

QColor couleurTache(const QString &statut)
{
    const std::optional<TacheLocaleStatut> lu = lireTacheLocaleStatut(statut);
    if (lu == TacheLocaleStatut::en_cours)
        return QColor(bleu);
    if (lu == TacheLocaleStatut::termine)
        return QColor(vert);
    if (lu == TacheLocaleStatut::bloque)
        return QColor(rouge);
    return QColor(gris);
}

QColor couleurPriorite(const QString &priorite)
{
    // Compares the raw word, so "normale" and an unknown priority both end in blue.
    if (priorite == QLatin1String("urgente"))
        return QColor(rougeVif);
    if (priorite == QLatin1String("haute"))
        return QColor(orange);
    if (priorite == QLatin1String("basse"))
        return QColor(gris);
    return QColor(bleu);
}

Noms nomsUtilisateurs(AppDatabase &db)
{
    Noms noms;
    for (const UtilisateurLocal &utilisateur : db.selectionner(db.utilisateursLocaux()))
        noms.emplace_back(utilisateur.uuid(), utilisateur.name());
    // With no stored uuid nothing is added; the none_of test keeps a user already in the table
    // from being listed twice.
    const std::optional<QString> courant = db.lireEtat(QStringLiteral("utilisateur_uuid"));
    if (courant && std::none_of(noms.begin(), noms.end(), [&](const auto &n) { return n.first == *courant; }))
        noms.emplace_back(*courant, db.lireEtat(QStringLiteral("utilisateur_nom")).value_or(QStringLiteral("Moi")));
    return noms;
}

QString nomDe(const Noms &noms, const QString &uuid)
{
    const auto trouve = std::find_if(noms.begin(), noms.end(), [&](const auto &n) { return n.first == uuid; });
    return trouve == noms.end() ? QString() : trouve->second;
}

QWidget *barre(double fraction, QColor couleur, QColor teinte, int hauteur)
{
    auto *barre = new QProgressBar;
    barre->setObjectName(QStringLiteral("barre"));
    barre->setRange(0, 1000);
    // The bar counts in thousandths and adding 0.5 rounds to the nearest: 0.4567 gives 457.2, cut
    // to 457. The clamp comes first, so 1.3 fills the bar at 1000 and does not fall outside the
    // range.
    barre->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000 + 0.5));
    barre->setTextVisible(false);
    barre->setFixedHeight(hauteur);
    // teinte is the function's own copy, so the caller's colour keeps its alpha.
    teinte.setAlphaF(0.15);
    // The tint is written as HexArgb because the plain name() drops the alpha. The radius is an
    // integer half of the height: a bar 7 high gets 3.
    barre->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: %1px; background: %2; }"
                                        "QProgressBar::chunk { border-radius: %1px; background: %3; }")
                             .arg(hauteur / 2)
                             .arg(teinte.name(QColor::HexArgb), couleur.name()));
    return barre;
}

} // namespace vocabulaire_projets
