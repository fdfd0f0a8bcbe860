/*
 * Converts payroll figures to and from text and builds the switch and chip of the payroll forms.
 * Numbers are written with a point and read with either a point or a comma, so a text made by
 * texteDecimal can be read back by lireTaux. The widgets are returned without a parent, for the
 * caller to place.
 */
#include "ui/rh/saisie_paie.h"

#include "domain/nombre_decimal.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/interrupteur.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace saisie_paie {

QString texteDecimal(qint64 valeur, int decimales)
{
    // Digits are worked out without the sign: -1250 on 2 decimals gives 12 and a remainder of 50,
    // hence "-12.5".
    const quint64 magnitude = NombreDecimal::valeurAbsolue(valeur);
    const quint64 facteur = quint64(NombreDecimal::puissanceDeDix(decimales));
    QString texte = valeur < 0 ? QStringLiteral("-") : QString();
    texte += QString::number(magnitude / facteur);
    if (const quint64 reste = magnitude % facteur) {
        // Padding keeps the leading zeros: 1005 on 2 decimals leaves 5, which must become "05" to
        // give "10.05".
        QString fraction = QStringLiteral("%1").arg(reste, decimales, 10, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        texte += QLatin1Char('.') + fraction;
    }
    return texte;
}

std::optional<double> lireTaux(const QString &texte)
{
    const QString net = QString(texte).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
    bool lu = false;
    const double taux = net.toDouble(&lu);
    if (!lu || !std::isfinite(taux))
        return std::nullopt;
    return taux;
}

QWidget *ligneInterrupteur(const QString &nom, const QString &libelle, bool actif, Interrupteur *&bascule)
{
    auto *ligne = new QWidget;
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->addWidget(new QLabel(libelle), 1);
    bascule = new Interrupteur;
    bascule->setObjectName(nom);
    bascule->setCheckable(true);
    bascule->setChecked(actif);
    // bascule refers to the caller's variable, which may be gone by the first click; the lambda
    // needs its own copy of the pointer.
    Interrupteur *cible = bascule;
    QObject::connect(cible, &Interrupteur::clicked, cible, [cible] { cible->setChecked(!cible->isChecked()); });
    rangee->addWidget(bascule);
    return ligne;
}

QPushButton *puce(const QString &nom, const QString &libelle, bool choisie)
{
    auto *bouton = new QPushButton(libelle);
    bouton->setObjectName(nom);
    bouton->setCheckable(true);
    bouton->setChecked(choisie);
    // Otherwise Enter in a dialog could press the chip.
    bouton->setAutoDefault(false);
    bouton->setCursor(Qt::PointingHandCursor);
    donnerRole(bouton, Role::chip);
    bouton->setStyleSheet(QStringLiteral("QPushButton { font-size: 12pt; }"));
    return bouton;
}

} // namespace saisie_paie
