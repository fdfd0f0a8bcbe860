/*
 * Gives the report tests their ground: a temporary database, a fixed clock, the engine reading
 * both, and writers for the rows the reports use. SetUp must run before calculer, since it creates
 * the engine. The writers go through sql, apart from the currency and state records, which use the
 * database's own methods. Sales, their lines and their payments come in two sets of tables,
 * company and local, and a test chooses which to fill.
 */
#include "tests/rapports/banc_rapports.h"

#include "tests/support/devises_essai.h"

#include <gtest/gtest.h>

void BancRapports::SetUp()
{
    // The time zone has to be in place before the next line, which builds a QDateTime in local
    // time. Paris moves to summer time on 29 March 2026, so 10:00 is already at UTC+2 and the day
    // lasts 23 hours.
    FuseauParis::SetUp();
    app.maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0));
    // The engine gets a function and not a date, so a test that changes app.maintenant later
    // changes the time the engine reads. The lambda holds this; moteur is declared after app and
    // is therefore destroyed before it.
    moteur.emplace(app.base(), [this] { return app.maintenant; });
}

// moteur is empty until SetUp has run, so a fixture that overrides SetUp must call this class's
// version before any calculation.
BancRapports::Json BancRapports::calculer(const QString &cle, const RapportsLocaux::Parametres &params)
{
    return attendre(moteur->calculer(cle, params));
}

// A difference is recorded as a failure and the test goes on. Arrays are compared in order, so the
// order of a report's rows is part of what is expected. The last part of the message is a JSON
// Patch that would turn the result into the expected map.
void BancRapports::comparer(const Json &obtenu, const char *attendu)
{
    const Json voulu = Json::parse(attendu);
    EXPECT_EQ(obtenu, voulu) << "obtenu : " << obtenu.dump(2) << "\nattendu : " << voulu.dump(2)
                             << "\ndifférence : " << Json::diff(obtenu, voulu).dump(2);
}

// Zero decimals selects the shared xof currency, another number a euro with that many decimals.
// Both writes replace what is there, so a test may change currency halfway, as the balance
// tolerance test does.
void BancRapports::monnaie(int decimales)
{
    const DeviseLocale base = decimales == 0 ? xof : devise("EUR", "€", decimales, 655.957);
    app.base().insererOuMettreAJour(app.base().devisesLocales(), base);
    sql(QStringLiteral("INSERT OR REPLACE INTO societes_locales (code, nom, devise_base) VALUES ('ESSAI', 'Essai', ?)"),
        {base.codeIso()});
}

void BancRapports::recevoir(const QStringList &tables, const QStringList &historiquesCharges)
{
    // The state is a JSON array built by hand: two names a and b give ["a","b"], and no name gives
    // []. Names are not escaped, so they must hold no quote or backslash.
    QStringList guillemets;
    for (const QString &table : tables)
        guillemets << QLatin1Char('"') + table + QLatin1Char('"');
    app.base().ecrireEtat(QStringLiteral("tables_pull"), QLatin1Char('[') + guillemets.join(u',') + QLatin1Char(']'));
    for (const QString &table : historiquesCharges)
        app.base().ecrireEtat(QStringLiteral("historique.") + table, QStringLiteral("ok"));
}

void BancRapports::droits(const QStringList &codes)
{
    // The list replaces the rights already there; an empty one leaves none.
    sql(QStringLiteral("DELETE FROM droits_locaux"));
    for (const QString &code : codes)
        sql(QStringLiteral("INSERT INTO droits_locaux (permission) VALUES (?)"), {code});
}

QDateTime BancRapports::le(int annee, int mois, int jour, int heure) const
{
    return QDateTime(QDate(annee, mois, jour), QTime(heure, 0));
}

namespace {

// Keeps an absent text apart from an empty one: absent becomes an SQL NULL, empty stays a string.
ValeurSql optionnel(const std::optional<QString> &texte)
{
    return texte ? ValeurSql(*texte) : ValeurSql();
}

} // namespace

// The uuid serves as the sale number too, and the date is stored in seconds since the epoch.
void BancRapports::venteSociete(const Vente &vente)
{
    sql(QStringLiteral("INSERT INTO ventes_societe_locales (uuid, numero, vendeur_nom, client_uuid, total_mineur, "
                       "montant_tva_mineur, statut, vendu_le) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {vente.uuid, vente.uuid, optionnel(vente.vendeur), optionnel(vente.client), vente.total, vente.tva,
         vente.statut, vente.quand.toSecsSinceEpoch()});
}

void BancRapports::venteLocale(const Vente &vente, std::optional<QString> etatOperation)
{
    // Drawn beforehand because the sale and its outbox row must carry the same identifier. The
    // sale keeps it even when no outbox row is written.
    const QString operation = _nouvelUuid("op");
    sql(QStringLiteral("INSERT INTO ventes_locales (uuid, numero, session_uuid, magasin_code, devise_code, "
                       "client_uuid, vendeur_nom, total_mineur, montant_ht_mineur, montant_tva_mineur, statut, vendu_le, "
                       "op_uuid) VALUES (?, ?, 'session', 'M1', 'XOF', ?, ?, ?, ?, ?, ?, ?, ?)"),
        {vente.uuid, vente.uuid, optionnel(vente.client), optionnel(vente.vendeur), vente.total,
         vente.total - vente.tva, vente.tva, vente.statut, vente.quand.toSecsSinceEpoch(), operation});
    // Whatever its state, the operation is written with an end time 60 seconds after the sale.
    if (etatOperation)
        sql(QStringLiteral("INSERT INTO outbox_ops (op_uuid, type, payload, etat, cree_le, termine_le) "
                           "VALUES (?, 'vente.creer', '{}', ?, ?, ?)"),
            {operation, *etatOperation, vente.quand.toSecsSinceEpoch(), vente.quand.toSecsSinceEpoch() + 60});
}

// The unit price is written as 0: the total and the margin are given directly and not worked out
// from the quantity.
void BancRapports::ligneSociete(const QString &vente, const QString &produit, const QString &libelle,
                                qint64 qteMilli, qint64 total, qint64 marge)
{
    sql(QStringLiteral("INSERT INTO vente_lignes_societe_locales (uuid, vente_uuid, produit_uuid, libelle, "
                       "quantite_milli, prix_unitaire_mineur, total_ligne_mineur, marge_mineur) "
                       "VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
        {_nouvelUuid("ls"), vente, produit, libelle, qteMilli, total, marge});
}

// Local lines have no margin column, unlike the company's.
void BancRapports::ligneLocale(const QString &vente, const QString &produit, const QString &libelle,
                               qint64 qteMilli, qint64 total)
{
    sql(QStringLiteral("INSERT INTO vente_lignes_locales (uuid, vente_uuid, produit_uuid, libelle, quantite_milli, "
                       "prix_unitaire_mineur, total_mineur) VALUES (?, ?, ?, ?, ?, 0, ?)"),
        {_nouvelUuid("ll"), vente, produit, libelle, qteMilli, total});
}

void BancRapports::paiementSociete(const QString &vente, const QString &moyen, qint64 montant)
{
    sql(QStringLiteral("INSERT INTO vente_paiements_societe_locaux (uuid, vente_uuid, moyen_code, montant_mineur) "
                       "VALUES (?, ?, ?, ?)"),
        {_nouvelUuid("ps"), vente, moyen, montant});
}

void BancRapports::paiementLocal(const QString &vente, const QString &moyen, qint64 montant)
{
    sql(QStringLiteral("INSERT INTO vente_paiements_locaux (uuid, vente_uuid, moyen_code, montant_mineur) "
                       "VALUES (?, ?, ?, ?)"),
        {_nouvelUuid("pl"), vente, moyen, montant});
}

// A missing alert threshold is written as NULL, which differs from a threshold of zero.
void BancRapports::produit(const Produit &p)
{
    sql(QStringLiteral("INSERT INTO produits_locaux (uuid, libelle, stock_milli, quantite_alerte_milli, cmup_dix, "
                       "prix_achat_mineur, prix_vente_mineur, statut) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {p.uuid, p.libelle, p.stockMilli, p.alerteMilli ? ValeurSql(*p.alerteMilli) : ValeurSql(), p.cmupDix,
         p.prixAchat, p.prixVente, p.statut});
}

void BancRapports::client(const QString &uuid, const QString &nom)
{
    sql(QStringLiteral("INSERT INTO clients_locaux (uuid, nom) VALUES (?, ?)"), {uuid, nom});
}

void BancRapports::sql(const QString &requete, const ArgumentsSql &arguments)
{
    app.base().executerSql(requete, arguments);
}

// One counter for all the prefixes, starting afresh with each test because GoogleTest builds a new
// fixture for it.
QString BancRapports::_nouvelUuid(const char *prefixe)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(prefixe)).arg(++_suivant);
}
