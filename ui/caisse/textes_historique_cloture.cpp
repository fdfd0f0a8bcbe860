/*
 * Turns the closing history of a till session into display text and a semicolon-separated copy.
 * For each row csvHistoriqueCloture first formats the date, action and amounts, then sends all the
 * fields through champCsv, so escaping is done in one place on the final text. Missing values come
 * out as empty strings.
 */
#include "ui/caisse/textes_historique_cloture.h"

#include "domain/monnaie.h"

#include <QStringList>

#include <utility>

namespace {

// A leading quote keeps a spreadsheet from reading a typed reason such as
// "=HYPERLINK(…)" as a formula.
QString champCsv(const QString &texte)
{
    static const QString debutsDeFormule = QStringLiteral("=+-@\t\r");
    QString echappe = texte;
    // Only the first character counts: "-500" becomes "'-500", while "5-3" stays as it is. The
    // empty test comes first because front() needs a character.
    if (!echappe.isEmpty() && debutsDeFormule.contains(echappe.front()))
        echappe.prepend(QLatin1Char('\''));
    // Inner quotes are doubled before the outer pair is added, otherwise the outer ones would be
    // doubled too: dit "ok" ends as "dit ""ok""".
    echappe.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + echappe + QLatin1Char('"');
}

// A missing amount gives an empty field, which keeps it apart from a real zero.
QString montantCsv(const std::optional<qint64> &montant, const Monnaie &monnaie)
{
    return montant ? monnaie.formater(*montant) : QString();
}

} // namespace

QString dateCloture(const std::optional<QDateTime> &date)
{
    return date ? date->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString libelleActionCloture(const QString &action)
{
    static const std::pair<const char *, const char *> libelles[] = {
        {"declaration", "Déclaration d'origine"}, {"demande", "Demande de correction"},
        {"modification", "Modification de la demande"}, {"approbation", "Approbation"},
        {"refus", "Refus"}, {"annulation", "Annulation de la demande"},
    };
    // The keys are plain ASCII and compare as Latin-1; the labels carry accents and need decoding
    // as UTF-8.
    for (const auto &[cle, libelle] : libelles) {
        if (action == QLatin1StringView(cle))
            return QString::fromUtf8(libelle);
    }
    return action;
}

QString csvHistoriqueCloture(const std::vector<LigneHistoriqueCloture> &lignes, const Monnaie &monnaie)
{
    QString texte = QStringLiteral("Date;Action;Montant avant;Montant après;Écart avant;Écart après;Motif;Auteur;"
                                   "Origine;Appareil;Synchronisation\n");
    for (const LigneHistoriqueCloture &ligne : lignes) {
        // Same order as the heading above: a column added to one must be added to the other at the
        // same place.
        const QStringList champs = {dateCloture(ligne.date),
                                    libelleActionCloture(ligne.action),
                                    montantCsv(ligne.montantAvantMineur, monnaie),
                                    montantCsv(ligne.montantApresMineur, monnaie),
                                    montantCsv(ligne.ecartAvantMineur, monnaie),
                                    montantCsv(ligne.ecartApresMineur, monnaie),
                                    ligne.motif.value_or(QString()),
                                    ligne.auteur.value_or(QString()),
                                    ligne.origine.value_or(QString()),
                                    ligne.appareil.value_or(QString()),
                                    ligne.enAttente ? QStringLiteral("en attente") : QStringLiteral("ok")};
        QStringList quotes;
        for (const QString &champ : champs)
            quotes.append(champCsv(champ));
        texte += quotes.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return texte;
}
