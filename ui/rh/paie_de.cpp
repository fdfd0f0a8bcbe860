/*
 * Helpers shared by the payroll pages: reaching the open company's service, colouring a payslip
 * status and naming employees.
 */
#include "ui/rh/paie_de.h"

#include "rh/paie_service.h"
#include "rh/rh_service.h"
#include "session/services_societe.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/pastille.h"

namespace {

constexpr QRgb bleuValide = couleurs::etat::bleu;

} // namespace

PaieService &paieDe(SessionController &session)
{
    return servicesDe(session).paie;
}

// Compares with the stored text of each known status and falls through to the to-do colour, so an
// unexpected text still gets a colour.
QColor couleurStatutBulletin(const QString &statut)
{
    if (statut == texteDe(BulletinLocalStatut::valide))
        return QColor::fromRgba(bleuValide);
    if (statut == texteDe(BulletinLocalStatut::paye))
        return QColor::fromRgba(couleurs::vert);
    return QColor::fromRgba(couleurs::aTraiter);
}

Pastille *pastilleStatutBulletin(const QString &statut)
{
    auto *pastille = new Pastille(libelleDe(statutsBulletin, statut), couleurStatutBulletin(statut));
    pastille->setObjectName(QStringLiteral("statut"));
    return pastille;
}

// Reads the table once, so the result does not follow later changes; a caller that needs fresh
// names must call again.
QHash<QString, QString> nomsEmployes(AppDatabase &db)
{
    QHash<QString, QString> noms;
    for (const EmployeLocal &employe : db.selectionner(db.employesLocaux()))
        noms.insert(employe.uuid(), RhService::nomComplet(employe));
    return noms;
}
