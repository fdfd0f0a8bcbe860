/*
 * Builds a row of three checkable tool buttons in an exclusive group and returns it without a
 * parent, so the caller must place it or own it. A click passes the segment's value to choisir;
 * the bar itself switches nothing beyond the checked state.
 */
#include "ui/caisse/onglets_resto.h"

#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/icones.h"
#include "ui/commun/icones_salle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

QWidget *ongletsResto(const QString &actuel, std::function<void(const QString &onglet)> choisir)
{
    struct Segment
    {
        const char *valeur;
        const char *libelle;
        QIcon icone;
    };
    const QColor marine(couleurs::marine);
    // The value doubles as object name suffix and as the argument of choisir, so it stays
    // untranslated; the label alone goes through tr.
    const Segment segments[] = {
        {"vente", "Vente", icones_salle::icone(icones_salle::Forme::panier, marine)},
        {"tables", "Tables", icones_salle::icone(icones_salle::Forme::table, marine)},
        {"encours", "En cours", icones::icone(icones::Forme::recu, marine)},
    };
    auto *barre = new QWidget;
    barre->setObjectName(QStringLiteral("ongletsResto"));
    auto *ligne = new QHBoxLayout(barre);
    ligne->setContentsMargins(16, 8, 16, 0);
    ligne->setSpacing(0);
    auto *groupe = new QButtonGroup(barre);
    for (const Segment &segment : segments) {
        const QString valeur = QString::fromLatin1(segment.valeur);
        auto *bouton = new QToolButton;
        bouton->setObjectName(QStringLiteral("onglet-") + valeur);
        bouton->setText(traduction::tr(QString::fromUtf8(segment.libelle)));
        bouton->setIcon(segment.icone);
        bouton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bouton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bouton->setCheckable(true);
        // An actuel that matches none of the values leaves the three buttons unchecked.
        bouton->setChecked(valeur == actuel);
        bouton->setCursor(Qt::PointingHandCursor);
        groupe->addButton(bouton);
        // valeur and choisir are copied, since the lambda outlives this function. clicked also
        // fires on the segment already selected, so choisir must accept the current value.
        QObject::connect(bouton, &QToolButton::clicked, barre, [choisir, valeur] { choisir(valeur); });
        ligne->addWidget(bouton);
    }
    groupe->setExclusive(true);
    barre->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; color: %1; background: %3; padding: 6px; }"
                                        "QToolButton:checked { background: %2; font-weight: 600; }")
                             .arg(marine.name(), QColor(couleurs::fondInfo).name(), texteCss(couleurs::surface)));
    return barre;
}
