#include "rapports/calculs_compta.h"

#include "data/compta/compta_configuration.h"
#include "rapports/somme_large.h"

#include <QHash>

#include <utility>

namespace calculs {

namespace {

using somme_large::Large;

const QString cote = QStringLiteral("CASE WHEN sens = '%1' THEN montant_mineur END");

QString debitsEtCredits()
{
    return somme_large::colonnes(cote.arg(QStringLiteral("debit")), QStringLiteral("debit")) + QStringLiteral(", ")
        + somme_large::colonnes(cote.arg(QStringLiteral("credit")), QStringLiteral("credit"));
}

struct Solde
{
    QString compte;
    Large credit = 0;
    Large debit = 0;
    QString libelle;
};

QString libelleCompte(const QString &compte, const QString &libelle)
{
    if (!libelle.isEmpty())
        return libelle;
    for (const auto &role : ComptaConfiguration::roles())
        if (role.compteParDefaut == compte)
            return role.libelle;
    return compte;
}

std::vector<Solde> soldes(CalculRapport &calcul, const QString &du, const QString &au)
{
    const auto lignes = calcul._lignes(
        QStringLiteral("SELECT compte, MAX(compte_libelle) AS libelle, %1 FROM ecritures_comptables_locales "
                       "WHERE date_ecriture BETWEEN ? AND ? GROUP BY compte ORDER BY compte")
            .arg(debitsEtCredits()),
        {du, au});
    std::vector<Solde> resultat;
    resultat.reserve(lignes.size());
    for (const auto &ligne : lignes) {
        const QString compte = CalculRapport::_texte(ligne, QStringLiteral("compte"));
        resultat.push_back({compte, somme_large::lire(ligne, QStringLiteral("credit")),
                            somme_large::lire(ligne, QStringLiteral("debit")),
                            libelleCompte(compte, CalculRapport::_texte(ligne, QStringLiteral("libelle")))});
    }
    return resultat;
}

QString compteConfigure(CalculRapport &calcul, const QString &role)
{
    // By rowid, as the settings read a key held twice.
    const auto lignes = calcul._lignes(
        QStringLiteral("SELECT valeur FROM compta_configs_locales WHERE cle = ? ORDER BY rowid LIMIT 1"), {role});
    if (!lignes.empty())
        return CalculRapport::_texte(lignes.front(), QStringLiteral("valeur"));
    for (const auto &r : ComptaConfiguration::roles())
        if (r.cle == role)
            return r.compteParDefaut;
    return {};
}

std::pair<Large, Large> debitCreditDu(CalculRapport &calcul, const QString &compte, const QString &du,
                                      const QString &au)
{
    const auto lignes =
        calcul._lignes(QStringLiteral("SELECT %1 FROM ecritures_comptables_locales "
                                      "WHERE compte = ? AND date_ecriture BETWEEN ? AND ?")
                           .arg(debitsEtCredits()),
                       {compte, du, au});
    return {somme_large::lire(lignes.front(), QStringLiteral("debit")),
            somme_large::lire(lignes.front(), QStringLiteral("credit"))};
}

Json montantDe(const CalculRapport &calcul, const QString &compte, const QString &libelle, Large montant)
{
    return Json{{"compte", compte.toStdString()},
                {"libelle", libelle.toStdString()},
                {"montant", somme_large::argent(calcul, montant)}};
}

Json periode(const QString &du, const QString &au)
{
    return Json{{"du", du.toStdString()}, {"au", au.toStdString()}};
}

} // namespace

Json journal(CalculRapport &calcul, const QString &du, const QString &au)
{
    const auto lignes = calcul._lignes(
        QStringLiteral("SELECT journal, numero_piece, date_ecriture, libelle, compte, compte_libelle, sens, "
                       "montant_mineur FROM ecritures_comptables_locales WHERE date_ecriture BETWEEN ? AND ? "
                       "ORDER BY date_ecriture, rowid LIMIT 1800"),
        {du, au});

    // A piece is its number within its journal: two journals may each have
    // their piece 1.
    QHash<std::pair<QString, QString>, size_t> indices;
    std::vector<Json> pieces;
    for (const auto &ligne : lignes) {
        const QString journalDeLigne = CalculRapport::_texte(ligne, QStringLiteral("journal"));
        const QString numero = CalculRapport::_texte(ligne, QStringLiteral("numero_piece"));
        const std::pair cle{journalDeLigne, numero};
        auto trouve = indices.constFind(cle);
        if (trouve == indices.cend()) {
            trouve = indices.insert(cle, pieces.size());
            pieces.push_back(Json{{"lignes", Json::array()}});
        }
        Json &piece = pieces[*trouve];
        piece["piece"] = numero.toStdString();
        piece["journal"] = journalDeLigne.toStdString();
        piece["date"] = CalculRapport::_texte(ligne, QStringLiteral("date_ecriture")).left(10).toStdString();
        piece["libelle"] = CalculRapport::_texte(ligne, QStringLiteral("libelle")).toStdString();

        const QString sens = CalculRapport::_texte(ligne, QStringLiteral("sens"));
        const double montant = calcul.f(CalculRapport::_int(ligne, QStringLiteral("montant_mineur")));
        const QString compte = CalculRapport::_texte(ligne, QStringLiteral("compte"));
        piece["lignes"].push_back({
            {"compte", compte.toStdString()},
            {"libelle",
             libelleCompte(compte, CalculRapport::_texte(ligne, QStringLiteral("compte_libelle"))).toStdString()},
            {"debit", sens == QLatin1String("debit") ? montant : 0.0},
            {"credit", sens == QLatin1String("credit") ? montant : 0.0},
        });
    }
    if (pieces.size() > 300)
        pieces.resize(300);

    // Over the whole period, past the lines listed.
    const auto totaux = calcul._lignes(
        QStringLiteral("SELECT %1 FROM ecritures_comptables_locales WHERE date_ecriture BETWEEN ? AND ?")
            .arg(debitsEtCredits()),
        {du, au});
    Json carte = periode(du, au);
    carte["pieces"] = Json(std::move(pieces));
    carte["total_debit"] = somme_large::argent(calcul, somme_large::lire(totaux.front(), QStringLiteral("debit")));
    carte["total_credit"] = somme_large::argent(calcul, somme_large::lire(totaux.front(), QStringLiteral("credit")));
    return carte;
}

Json balance(CalculRapport &calcul, const QString &du, const QString &au)
{
    Large debits = 0;
    Large credits = 0;
    Json comptes = Json::array();
    for (const auto &solde : soldes(calcul, du, au)) {
        debits += solde.debit;
        credits += solde.credit;
        comptes.push_back({
            {"compte", solde.compte.toStdString()},
            {"libelle", solde.libelle.toStdString()},
            {"debit", somme_large::argent(calcul, solde.debit)},
            {"credit", somme_large::argent(calcul, solde.credit)},
            {"solde", somme_large::argent(calcul, solde.debit - solde.credit)},
        });
    }
    Json carte = periode(du, au);
    carte["comptes"] = std::move(comptes);
    carte["total_debit"] = somme_large::argent(calcul, debits);
    carte["total_credit"] = somme_large::argent(calcul, credits);
    carte["equilibre"] = somme_large::equilibre(calcul, debits, credits);
    return carte;
}

Json resultat(CalculRapport &calcul, const QString &du, const QString &au)
{
    Large totalProduits = 0;
    Large totalCharges = 0;
    Json produits = Json::array();
    Json charges = Json::array();
    for (const auto &solde : soldes(calcul, du, au)) {
        if (solde.compte.startsWith(QLatin1Char('7'))) {
            totalProduits += solde.credit - solde.debit;
            produits.push_back(montantDe(calcul, solde.compte, solde.libelle, solde.credit - solde.debit));
        } else if (solde.compte.startsWith(QLatin1Char('6'))) {
            totalCharges += solde.debit - solde.credit;
            charges.push_back(montantDe(calcul, solde.compte, solde.libelle, solde.debit - solde.credit));
        }
    }
    Json carte = periode(du, au);
    carte["produits"] = std::move(produits);
    carte["charges"] = std::move(charges);
    carte["total_produits"] = somme_large::argent(calcul, totalProduits);
    carte["total_charges"] = somme_large::argent(calcul, totalCharges);
    carte["resultat_net"] = somme_large::argent(calcul, totalProduits - totalCharges);
    return carte;
}

Json bilan(CalculRapport &calcul, const QString &au)
{
    Large resultatExercice = 0;
    Large totalActif = 0;
    Large totalPassif = 0;
    Json actif = Json::array();
    Json passif = Json::array();
    for (const auto &solde : soldes(calcul, QStringLiteral("1900-01-01"), au)) {
        const QChar classe = solde.compte.isEmpty() ? QChar() : solde.compte.front();
        const Large montant = solde.debit - solde.credit;
        if (classe == QLatin1Char('6') || classe == QLatin1Char('7')) {
            resultatExercice -= montant;
        } else if (classe >= QLatin1Char('1') && classe <= QLatin1Char('5') && montant != 0) {
            if (montant > 0) {
                totalActif += montant;
                actif.push_back(montantDe(calcul, solde.compte, solde.libelle, montant));
            } else {
                totalPassif -= montant;
                passif.push_back(montantDe(calcul, solde.compte, solde.libelle, -montant));
            }
        }
    }
    if (resultatExercice > 0) {
        totalPassif += resultatExercice;
        passif.push_back(montantDe(calcul, QStringLiteral("130000"), QStringLiteral("Résultat de l'exercice (bénéfice)"),
                                   resultatExercice));
    } else if (resultatExercice < 0) {
        totalActif -= resultatExercice;
        actif.push_back(montantDe(calcul, QStringLiteral("139000"), QStringLiteral("Résultat de l'exercice (perte)"),
                                  -resultatExercice));
    }
    return Json{
        {"au", au.toStdString()},
        {"actif", std::move(actif)},
        {"passif", std::move(passif)},
        {"total_actif", somme_large::argent(calcul, totalActif)},
        {"total_passif", somme_large::argent(calcul, totalPassif)},
        {"equilibre", somme_large::equilibre(calcul, totalActif, totalPassif)},
    };
}

Json tva(CalculRapport &calcul, const QString &du, const QString &au)
{
    const auto [debitCollectee, creditCollectee] =
        debitCreditDu(calcul, compteConfigure(calcul, QStringLiteral("tva_compte_collectee")), du, au);
    const auto [debitDeductible, creditDeductible] =
        debitCreditDu(calcul, compteConfigure(calcul, QStringLiteral("tva_compte_deductible")), du, au);
    const Large collectee = creditCollectee - debitCollectee;
    const Large deductible = debitDeductible - creditDeductible;
    Json carte = periode(du, au);
    carte["tva_collectee"] = somme_large::argent(calcul, collectee);
    carte["tva_deductible"] = somme_large::argent(calcul, deductible);
    carte["tva_a_payer"] = somme_large::argent(calcul, collectee - deductible);
    return carte;
}

} // namespace calculs
