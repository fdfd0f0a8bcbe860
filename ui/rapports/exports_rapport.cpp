/*
 * Writes a report's items as shared text and as a printable document, and words the offline
 * notice. Both exports test for lines and tiles only, so the other kinds of item are skipped
 * without an error; a new kind added to ElementRapport stays out of both until it gets its own
 * branch. No state is kept between calls.
 */
#include "ui/rapports/exports_rapport.h"

#include "domain/format_fr.h"

namespace {

QString ligneDePeriode(const PlageDates &periode)
{
    return QStringLiteral("Du ") + FormatFr::date(periode.debut) + QStringLiteral(" au ") +
           FormatFr::date(periode.fin);
}

// Drops the time: the banner adds it separately, while the document gives the day alone.
QString dateDe(const QDateTime &le)
{
    return FormatFr::date(le.date());
}

} // namespace

std::optional<QString> texteHorsLigne(const OrigineRapport &origine)
{
    // horsLigne is tested first, so local and le have no effect on figures that come from the
    // server.
    if (!origine.horsLigne)
        return std::nullopt;
    const QString heure = FormatFr::heure(origine.le.time());
    if (origine.local)
        return QStringLiteral("Hors ligne : chiffres calculés sur cet ordinateur avec les données synchronisées le ") +
               dateDe(origine.le) + QStringLiteral(" à ") + heure + QStringLiteral(" (plus les ventes de cet appareil).");
    return QStringLiteral("Hors ligne : derniers chiffres connus, du ") + dateDe(origine.le) + QStringLiteral(" à ") +
           heure + QStringLiteral(".");
}

QString texteRapport(const QString &titre, const std::optional<PlageDates> &periode,
                     const std::vector<ElementRapport> &elements)
{
    QString texte = titre + u'\n';
    if (periode)
        texte += ligneDePeriode(*periode) + u'\n';
    // The blank line is written with or without a period. The title "Ventes", no period and one
    // line "Total" worth "10" give "Ventes", an empty line, then "Total : 10".
    texte += u'\n';
    for (const ElementRapport &element : elements) {
        // The line's detail is left out of the text; only the document carries it.
        if (const auto *ligne = std::get_if<LigneRapport>(&element))
            texte += ligne->intitule + QStringLiteral(" : ") + ligne->valeur + u'\n';
        else if (const auto *tuiles = std::get_if<KpiRapport>(&element))
            for (const auto &[libelle, valeur] : tuiles->chiffres)
                texte += libelle + QStringLiteral(" : ") + valeur + u'\n';
    }
    return texte;
}

DocumentSimple documentRapport(IdentiteDoc identite, const QString &titre, const std::optional<PlageDates> &periode,
                               const OrigineRapport &origine, const std::vector<ElementRapport> &elements)
{
    DocumentSimple document{.identite = std::move(identite), .titre = titre, .colonnesDroite = {2}};
    if (periode)
        document.sousTitre = ligneDePeriode(*periode);
    if (origine.horsLigne)
        document.infos.emplace_back(QStringLiteral("Données"),
                                    origine.local ? QStringLiteral("calculées sur cet ordinateur (synchro du ") +
                                                        dateDe(origine.le) + QStringLiteral(")")
                                                  : QStringLiteral("derniers chiffres connus du ") + dateDe(origine.le));
    // Lines and tiles go to two separate lists, each in its original order, but their order
    // relative to each other is lost: tile, line, tile gives one row and both tiles among the
    // totals.
    for (const ElementRapport &element : elements) {
        // A missing detail becomes an empty cell, so that the value stays in the third column,
        // under the "Valeur" heading set below.
        if (const auto *ligne = std::get_if<LigneRapport>(&element))
            document.lignes.push_back({ligne->intitule, ligne->detail.value_or(QString()), ligne->valeur});
        else if (const auto *tuiles = std::get_if<KpiRapport>(&element))
            document.totaux.insert(document.totaux.end(), tuiles->chiffres.begin(), tuiles->chiffres.end());
    }
    if (!document.lignes.empty())
        document.entetes = {QStringLiteral("Libellé"), QStringLiteral("Détail"), QStringLiteral("Valeur")};
    return document;
}
