/*
 * Turns a stored payslip into the generic document that gets printed. It reads the base currency,
 * the employee and the payslip's lines from the database, then fills the header, the information
 * block, the table and the totals. Nothing is written back.
 */
#include "ui/rh/document_bulletin.h"

#include "data/app_database.h"
#include "data/paie/paie_bulletin_lignes.h"
#include "domain/monnaie_de_base.h"
#include "rh/paie_service.h"
#include "rh/rh_service.h"

DocumentSimple documentBulletin(AppDatabase &db, const BulletinLocal &bulletin)
{
    const Monnaie monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    const std::optional<EmployeLocal> employe = db.employesLocaux().trouver(bulletin.employeUuid());
    // The subtitle exists only when a payment date is stored. The right-hand columns count from
    // zero: 1 and 2 are "Gains" and "Retenues".
    DocumentSimple document{
        .identite = IdentiteDoc::charger(db, db.lireEtat(QStringLiteral("utilisateur_nom"))),
        .titre = QStringLiteral("Bulletin de paie"),
        .numero = PaieService::libellePeriode(bulletin.periode()),
        .sousTitre = bulletin.datePaiement() ? std::optional(QStringLiteral("Payé le ") + *bulletin.datePaiement())
                                             : std::nullopt,
        .entetes = {QStringLiteral("Désignation"), QStringLiteral("Gains"), QStringLiteral("Retenues")},
        .colonnesDroite = {1, 2}};
    // An employee no longer found leaves the information block empty; the payslip still prints.
    if (employe) {
        document.infos.emplace_back(QStringLiteral("Employé"), RhService::nomComplet(*employe));
        if (employe->matricule())
            document.infos.emplace_back(QStringLiteral("Matricule"), *employe->matricule());
        if (employe->fonction())
            document.infos.emplace_back(QStringLiteral("Fonction"), *employe->fonction());
    }
    const FormatMontant sansSymbole{.avecSymbole = false};
    for (const BulletinLigneLocale &ligne : PaieBulletinLignes::lire(db, db.bulletinLignesLocales(), bulletin.uuid())) {
        const QString montant = monnaie.formater(ligne.montantMineur(), sansSymbole);
        // A gain of 500 gives the label, 500 and an empty cell; a deduction, the label, an empty
        // cell and 500.
        const bool gain = ligne.sens() == QLatin1String("gain");
        const bool retenue = ligne.sens() == QLatin1String("retenue");
        document.lignes.push_back({ligne.libelle(), gain ? montant : QString(), retenue ? montant : QString()});
    }
    // Taken from the payslip as stored, not added up again from the lines above.
    document.totaux = {{QStringLiteral("Salaire brut"), monnaie.formater(bulletin.brutMineur())},
                       {QStringLiteral("Base imposable"), monnaie.formater(bulletin.baseImposableMineur())},
                       {QStringLiteral("NET À PAYER"), monnaie.formater(bulletin.netMineur())}};
    return document;
}
