#include "ui/avance_budgets/chiffre.h"

#include "src/theme/orvantis_theme.h"
#include "src/widgets/texte_simple.h"
#include "ui/commerciaux/disposition_flux.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget *chiffre(const QString &libelle, const QString &valeur)
{
    auto *tuile = new QFrame;
    tuile->setObjectName(QStringLiteral("chiffre"));
    tuile->setFixedWidth(150);
    tuile->setStyleSheet(QStringLiteral("QFrame#chiffre { border: 1px solid %1; border-radius: 8px; }")
                             .arg(QColor(couleurs::bordure).name()));
    auto *colonne = new QVBoxLayout(tuile);
    colonne->setContentsMargins(10, 8, 10, 8);
    colonne->setSpacing(2);
    colonne->addWidget(texteSimple(QStringLiteral("libelleChiffre"), Role::petit, libelle));
    QLabel *vue = texteSimple(QStringLiteral("valeurChiffre"), Role::texte, valeur);
    QFont police = vue->font();
    police.setBold(true);
    vue->setFont(police);
    colonne->addWidget(vue);
    return tuile;
}

} // namespace

QWidget *chiffres(std::initializer_list<std::pair<QString, QString>> libellesEtValeurs)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("chiffres"));
    auto *flux = new DispositionFlux(rangee);
    for (const auto &[libelle, valeur] : libellesEtValeurs)
        flux->addWidget(chiffre(libelle, valeur));
    return rangee;
}
