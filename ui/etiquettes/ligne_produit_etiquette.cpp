/*
 * Draws one product row with a tick box, its texts and a label counter with minus and plus
 * buttons. A click only calls _changer with the wanted count; the row changes when its owner
 * answers with definirQuantite, as EtiquettesPage does. The owner's selection therefore stays the
 * reference, and definirQuantite is where the display is brought in line with it.
 */
#include "ui/etiquettes/ligne_produit_etiquette.h"

#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_coupe.h"
#include "socle/widgets/texte_simple.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *boutonPas(const QString &nom, icones::Forme forme, const QString &bulle)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setIcon(icones::icone(forme, QColor(couleurs::marine)));
    bouton->setToolTip(bulle);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setAutoRaise(true);
    return bouton;
}

} // namespace

LigneProduitEtiquette::LigneProduitEtiquette(const QString &nom, const QString &detail, int quantite,
                                             std::function<void(int)> changer, QWidget *parent)
    : QWidget(parent)
    , _changer(std::move(changer))
    , _coche(new QCheckBox)
    , _moins(boutonPas(QStringLiteral("moins"), icones::Forme::moins, QStringLiteral("Une étiquette de moins")))
    , _nombre(new QLabel)
    , _plus(boutonPas(QStringLiteral("plus"), icones::Forme::ajout, QStringLiteral("Une étiquette de plus")))
{
    _coche->setObjectName(QStringLiteral("coche"));
    _coche->setCursor(Qt::PointingHandCursor);
    // clicked comes from the user only, so the setChecked in definirQuantite does not call
    // _changer again. Ticking always starts at 1 label.
    connect(_coche, &QCheckBox::clicked, this, [this](bool coche) { _changer(coche ? 1 : 0); });
    connect(_moins, &QToolButton::clicked, this, [this] {
        // The minus button stops at 1; going down to 0 is done by unticking the box.
        if (_quantite > 1)
            _changer(_quantite - 1);
    });
    connect(_plus, &QToolButton::clicked, this, [this] {
        if (_quantite < maximum)
            _changer(_quantite + 1);
    });
    _nombre->setObjectName(QStringLiteral("quantite"));
    _nombre->setStyleSheet(QStringLiteral("font-weight: 700;"));
    _nombre->setAlignment(Qt::AlignCenter);
    // Room for four digits, so the buttons do not shift when 9 becomes 10.
    _nombre->setMinimumWidth(_nombre->fontMetrics().horizontalAdvance(QStringLiteral("5000")));

    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *libelle = new TexteCoupe(nom);
    libelle->setObjectName(QStringLiteral("nom"));
    libelle->setToolTip(nom);
    textes->addWidget(libelle);
    QLabel *sousTitre = texteSimple(QStringLiteral("detail"), Role::petit, detail);
    sousTitre->setWordWrap(false);
    // With the width hint ignored, a long detail cannot force the row to be wider than the page.
    sousTitre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textes->addWidget(sousTitre);

    auto *disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(4, 6, 4, 6);
    disposition->setSpacing(10);
    disposition->addWidget(_coche, 0, Qt::AlignVCenter);
    disposition->addLayout(textes, 1);
    disposition->addWidget(_moins, 0, Qt::AlignVCenter);
    disposition->addWidget(_nombre, 0, Qt::AlignVCenter);
    disposition->addWidget(_plus, 0, Qt::AlignVCenter);
    // Comes last, once the layout has given the widgets their parent: setVisible(true) on a widget
    // without one would open it as a window.
    definirQuantite(quantite);
}

void LigneProduitEtiquette::definirQuantite(int quantite)
{
    _quantite = quantite;
    // A count of 0 means unticked, and the counter is then hidden.
    const bool coche = quantite > 0;
    _coche->setChecked(coche);
    _nombre->setText(QString::number(quantite));
    for (QWidget *w : std::initializer_list<QWidget *>{_moins, _nombre, _plus})
        w->setVisible(coche);
}
