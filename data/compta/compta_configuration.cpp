/*
 * Reads and writes the account of each accounting role, with a built-in list of defaults behind
 * the stored rows. Both writers work in a transaction and look at the key before they write by
 * uuid: the local one reuses the uuid it finds, the server one clears the key's rows under other
 * uuids.
 */
#include "data/compta/compta_configuration.h"

#include "data/base_de_donnees.h"

// Only references are kept, so the base and the table must outlive this object.
ComptaConfiguration::ComptaConfiguration(BaseDeDonnees &base, const ComptaConfigsLocalesTable &table)
    : _base(base)
    , _table(table)
{
}

const std::vector<RoleComptable> &ComptaConfiguration::roles()
{
    // Built once, at the first call, so the returned reference stays valid afterwards.
    static const std::vector<RoleComptable> liste{
        {QStringLiteral("compte_ventes"), QStringLiteral("701000"), QStringLiteral("Ventes de marchandises")},
        {QStringLiteral("tva_compte_collectee"), QStringLiteral("445710"), QStringLiteral("TVA collectée")},
        {QStringLiteral("tva_compte_deductible"), QStringLiteral("445660"), QStringLiteral("TVA déductible")},
        {QStringLiteral("compte_caisse"), QStringLiteral("530000"), QStringLiteral("Caisse")},
        {QStringLiteral("compte_banque"), QStringLiteral("512000"), QStringLiteral("Banque")},
        {QStringLiteral("compte_clients"), QStringLiteral("411000"), QStringLiteral("Clients")},
        {QStringLiteral("compte_fournisseurs"), QStringLiteral("401000"), QStringLiteral("Fournisseurs")},
        {QStringLiteral("compte_achats"), QStringLiteral("601000"), QStringLiteral("Achats de marchandises")},
        {QStringLiteral("compte_charges"), QStringLiteral("658000"), QStringLiteral("Charges diverses (dépenses)")},
        {QStringLiteral("compte_personnel_charges"), QStringLiteral("661000"), QStringLiteral("Charges de personnel")},
        {QStringLiteral("compte_personnel_net"), QStringLiteral("421000"),
         QStringLiteral("Personnel - rémunérations dues")},
        {QStringLiteral("compte_organismes_sociaux"), QStringLiteral("431000"), QStringLiteral("Organismes sociaux")},
        {QStringLiteral("compte_etat_its"), QStringLiteral("447000"), QStringLiteral("État - impôts sur salaires")},
        {QStringLiteral("compte_avances_personnel"), QStringLiteral("425000"),
         QStringLiteral("Personnel - avances et retenues")},
    };
    return liste;
}

std::optional<ComptaConfigLocale> ComptaConfiguration::ligne(const QString &cle) const
{
    // By rowid, so that a key held twice after all still reads one row.
    return _base.premier(_table, {.condition = _table.cle().egal(cle), .ordre = {{QStringLiteral("rowid"), false}}});
}

std::optional<QString> ComptaConfiguration::compte(const QString &cle) const
{
    // A stored row wins even when its value is empty; the default serves only a key without a row.
    // "compte_caisse" gives 530000 until a row holds it.
    if (const auto configure = ligne(cle))
        return configure->valeur();
    for (const auto &role : roles()) {
        if (role.cle == cle)
            return role.compteParDefaut;
    }
    return std::nullopt;
}

ComptaConfiguration::Ecriture ComptaConfiguration::definir(const QString &cle, const QString &valeur,
                                                           const std::function<QString()> &nouvelUuid)
{
    // The read belongs inside the transaction: two calls that both found no row could otherwise
    // each insert one for the same key.
    return _base.transaction([&] {
        auto avant = ligne(cle);
        // nouvelUuid is called only when the key has no row. Reusing the old uuid makes the upsert
        // replace that row instead of adding a second one.
        ComptaConfigLocale apres({.uuid = avant ? avant->uuid() : nouvelUuid(), .cle = cle, .valeur = valeur});
        _base.insererOuMettreAJour(_table, apres);
        return Ecriture{std::move(avant), std::move(apres)};
    });
}

void ComptaConfiguration::appliquerServeur(const ComptaConfigLocale &ligne)
{
    _base.transaction([&] {
        // Spares the row that already has the server's uuid. If the key is held under uuid A and
        // arrives under B, A is deleted and B inserted; if it arrives under A, nothing is deleted
        // and A is updated.
        _base.supprimer(_table, _table.cle().egal(ligne.cle()) && _table.uuid().different(ligne.uuid()));
        _base.insererOuMettreAJour(_table, ligne);
    });
}
