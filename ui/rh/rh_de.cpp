/*
 * Gives the HR pages their common pieces: the open company's service, the look of an employee's
 * status and the arrows that step through periods. The chip and the avatar both take their colour
 * from couleurStatutEmploye, so a change to that mapping reaches both. The service is returned by
 * reference and belongs to the company's services, not to the caller.
 */
#include "ui/rh/rh_de.h"

#include "data/tables/rh.h"
#include "rh/statuts_employe.h"
#include "session/services_societe.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/pastille.h"
#include "ui/commun/lignes_referentiels.h"

#include <QPainter>
#include <QToolButton>

RhService &rhDe(SessionController &session)
{
    return servicesDe(session).rh;
}

QColor couleurStatutEmploye(const QString &statut)
{
    // An unreadable status counts as parti and leaves the switch for the grey below.
    switch (lireEmployeLocalStatut(statut).value_or(EmployeLocalStatut::parti)) {
    case EmployeLocalStatut::actif:
        return QColor::fromRgba(couleurs::vert);
    case EmployeLocalStatut::suspendu:
        return QColor::fromRgba(couleurs::aTraiter);
    case EmployeLocalStatut::parti:
        break;
    }
    return QColor::fromRgba(couleurs::gris);
}

Pastille *pastilleStatutEmploye(const QString &statut)
{
    return new Pastille(libelleDe(statutsEmploye, statut), couleurStatutEmploye(statut));
}

QPixmap avatarEmploye(const QString &nom, const QString &statut, int taille)
{
    const QColor couleur = couleurStatutEmploye(statut);
    QColor fond = couleur;
    fond.setAlphaF(0.13f);
    QPixmap dessin(taille, taille);
    // A new QPixmap holds undefined pixels; without this the corners outside the disc could show
    // anything.
    dessin.fill(Qt::transparent);
    QPainter peintre(&dessin);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(fond);
    peintre.drawEllipse(dessin.rect());
    QFont police = peintre.font();
    police.setBold(true);
    // In whole pixels: a 40-pixel avatar gets a 16-pixel letter.
    police.setPixelSize(taille * 2 / 5);
    peintre.setFont(police);
    peintre.setPen(couleur);
    peintre.drawText(dessin.rect(), Qt::AlignCenter, nom.isEmpty() ? QStringLiteral("?") : nom.left(1).toUpper());
    return dessin;
}

QToolButton *flechePeriode(const char *nom, icones::Forme forme, const char *infobulle)
{
    auto *bouton = lignes_referentiels::bouton(QString::fromLatin1(nom), forme, QString::fromUtf8(infobulle));
    bouton->setIcon(icones::icone(forme, QColor::fromRgba(couleurs::marine)));
    return bouton;
}
