#include "rapports/calcul_rapport.h"

#include "domain/calcul_monnaie.h"
#include "domain/nombre_decimal.h"

#include <cmath>

namespace {

// A local sale is counted unless the server confirmed it and it is older than
// the history the workstation keeps: the purge has taken it out of the
// company's copy, and taking it from the local table would bring it back. Its
// operation is gone once the purge removed it too, so only an operation still
// waiting or refused keeps an old sale counted.
QString localeComptee(qint64 limite)
{
    return QStringLiteral("(v.vendu_le >= %1 OR EXISTS (SELECT 1 FROM outbox_ops o "
                          "WHERE o.op_uuid = v.op_uuid AND o.etat <> 'confirme'))")
        .arg(limite);
}

// Lines and payments come from where their sale comes from: the company's
// copy may hold those of a sale whose own row has not arrived yet, which the
// local rows of that sale already count.
QString vueVentes(qint64 limite)
{
    return QStringLiteral(
               "CREATE TEMP VIEW IF NOT EXISTS rl_ventes AS "
               "SELECT uuid, vendeur_nom AS vendeur, total_mineur AS total, montant_tva_mineur AS tva, "
               "vendu_le AS quand, statut, client_uuid AS client FROM ventes_societe_locales "
               "UNION ALL "
               "SELECT v.uuid, v.vendeur_nom, v.total_mineur, v.montant_tva_mineur, v.vendu_le, v.statut, "
               "v.client_uuid FROM ventes_locales v "
               "WHERE v.uuid NOT IN (SELECT uuid FROM ventes_societe_locales) AND %1")
        .arg(localeComptee(limite));
}

const QString vueLignes = QStringLiteral(
    "CREATE TEMP VIEW IF NOT EXISTS rl_lignes AS "
    "SELECT uuid, vente_uuid, produit_uuid, libelle, quantite_milli AS qte, total_ligne_mineur AS total, "
    "marge_mineur AS marge FROM vente_lignes_societe_locales "
    "WHERE vente_uuid IN (SELECT uuid FROM ventes_societe_locales) "
    "UNION ALL "
    "SELECT l.uuid, l.vente_uuid, l.produit_uuid, l.libelle, l.quantite_milli, l.total_mineur, "
    "l.total_mineur - COALESCE((p.prix_achat_mineur * l.quantite_milli + 500) / 1000, 0) "
    "FROM vente_lignes_locales l LEFT JOIN produits_locaux p ON p.uuid = l.produit_uuid "
    "WHERE l.vente_uuid NOT IN (SELECT uuid FROM ventes_societe_locales)");

const QString vuePaiements = QStringLiteral(
    "CREATE TEMP VIEW IF NOT EXISTS rl_paiements AS "
    "SELECT vente_uuid, moyen_code AS moyen, montant_mineur AS montant FROM vente_paiements_societe_locaux "
    "WHERE vente_uuid IN (SELECT uuid FROM ventes_societe_locales) "
    "UNION ALL "
    "SELECT vente_uuid, moyen_code, montant_mineur FROM vente_paiements_locaux "
    "WHERE vente_uuid NOT IN (SELECT uuid FROM ventes_societe_locales)");

std::optional<QDate> dateDe(const std::optional<QString> &texte)
{
    if (!texte || texte->trimmed().isEmpty())
        return std::nullopt;
    const QString t = texte->trimmed();
    for (const QDate date : {QDate::fromString(t, Qt::ISODate), QDateTime::fromString(t, Qt::ISODateWithMs).date(),
                             QDate::fromString(t, QStringLiteral("yyyyMMdd"))})
        if (date.isValid())
            return date;
    return std::nullopt;
}

} // namespace

CalculRapport::CalculRapport(Connexion &connexion, int decimales, QDateTime genereLe, QDateTime limitePurge)
    : _connexion(connexion)
    , _decimales(decimales)
    , _genereLe(std::move(genereLe))
    , _limitePurge(std::move(limitePurge))
{
}

void CalculRapport::preparer()
{
    _connexion.executer(vueVentes(secondes(_limitePurge)));
    _connexion.executer(vueLignes);
    _connexion.executer(vuePaiements);
}

Bornes CalculRapport::bornes(const std::optional<QString> &du, const std::optional<QString> &au) const
{
    const QDate aujourdhui = _genereLe.date();
    const QDate debut = dateDe(du).value_or(QDate(aujourdhui.year(), aujourdhui.month(), 1));
    const QDate fin = dateDe(au).value_or(aujourdhui);
    return {_debutJour(debut), _finJour(fin)};
}

std::vector<LigneResultat> CalculRapport::_lignes(const QString &sql, const ArgumentsSql &arguments)
{
    return _connexion.requete(sql, arguments);
}

qint64 CalculRapport::_int(const ValeurSql *valeur)
{
    if (!valeur)
        return 0;
    if (const auto *entier = std::get_if<qint64>(valeur))
        return *entier;
    const double reel = _num(valeur);
    if (!std::isfinite(reel) || std::fabs(reel) >= 9.2e18)
        return 0;
    return std::llround(reel);
}

double CalculRapport::_num(const ValeurSql *valeur)
{
    if (!valeur)
        return 0;
    if (const auto *entier = std::get_if<qint64>(valeur))
        return double(*entier);
    if (const auto *reel = std::get_if<double>(valeur))
        return *reel;
    if (const auto *texte = std::get_if<QString>(valeur)) {
        bool lu = false;
        const double nombre = texte->trimmed().toDouble(&lu);
        return lu ? nombre : 0;
    }
    return 0;
}

QString CalculRapport::_texte(const LigneResultat &ligne, const QString &colonne)
{
    const ValeurSql *valeur = ligne.valeur(colonne);
    if (!valeur || estNul(*valeur))
        return {};
    if (const auto *texte = std::get_if<QString>(valeur))
        return *texte;
    return texteDiagnostic(*valeur);
}

double CalculRapport::f(qint64 mineur) const
{
    // Hundredths exactly, then one division: the nearest real to the
    // two-decimal text, as reading it back would give.
    const __int128 centiemes = _decimales <= 2 ? __int128(mineur) * NombreDecimal::puissanceDeDix(2 - _decimales)
                                               : __int128(CalculMonnaie::diviserLoinDeZero(
                                                     mineur, NombreDecimal::puissanceDeDix(_decimales - 2)));
    return double(centiemes) / 100.0;
}

double CalculRapport::fReel(double mineur) const
{
    return _r2(mineur / double(NombreDecimal::puissanceDeDix(_decimales)));
}

double CalculRapport::_r2(double valeur)
{
    return QString::number(valeur, 'f', 2).toDouble();
}

QString CalculRapport::jour(QDate date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDateTime CalculRapport::_debutJour(QDate date)
{
    return QDateTime(date, QTime(0, 0, 0));
}

QDateTime CalculRapport::_finJour(QDate date)
{
    return QDateTime(date, QTime(23, 59, 59));
}
