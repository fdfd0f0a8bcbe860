/*
 * Builds a list row that is a single button, with its labels in a horizontal layout and its shade
 * painted by hand. Trailing widgets are appended to that layout, and ligneVersPage uses this to
 * add an arrow before linking the click to navigation.
 */
#include "ui/commun/ligne_compte.h"

#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_coupe.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

LigneCompte::LigneCompte(const QPixmap &icone, const QString &titre, const QString &sousTitre, QWidget *parent)
    : QAbstractButton(parent)
    , _icone(new QLabel)
    , _titre(texteSimple(QStringLiteral("titre"), Role::texte, titre))
    , _sousTitre(texteSimple(QStringLiteral("sousTitre"), Role::secondaire, sousTitre))
    , _disposition(new QHBoxLayout(this))
{
    setCursor(Qt::PointingHandCursor);
    // Repainted as the pointer comes and goes, for the hover shade.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _icone->setObjectName(QStringLiteral("icone"));
    _icone->setPixmap(icone);
    // A hidden label takes no height or spacing in the column, so a row without a second line
    // stays compact.
    _sousTitre->setVisible(!sousTitre.isEmpty());
    // The labels must not take the row's clicks.
    for (QLabel *label : {_icone, _titre, _sousTitre})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(_titre);
    textes->addWidget(_sousTitre);
    _disposition->setContentsMargins(12, 10, 12, 10);
    _disposition->setSpacing(16);
    _disposition->addWidget(_icone, 0, Qt::AlignVCenter);
    // The stretch gives the texts all the spare width, which pushes whatever ajouterFin adds later
    // to the right edge.
    _disposition->addLayout(textes, 1);
}

void LigneCompte::ajouterFin(QWidget *fin)
{
    _disposition->addWidget(fin, 0, Qt::AlignVCenter);
}

void LigneCompte::couperTitre()
{
    // Text and style are copied as they stand now: a later change to titre() doesn't reach the cut
    // label, so style the title before calling couperTitre.
    auto *coupe = new TexteCoupe(_titre->text());
    coupe->setObjectName(QStringLiteral("titreCoupe"));
    coupe->setStyleSheet(_titre->styleSheet());
    coupe->setAttribute(Qt::WA_TransparentForMouseEvents);
    // replaceWidget searches the nested text column too and returns the old layout item, which the
    // caller must delete. The label itself survives, still a child of the row, and has to be
    // hidden.
    delete _disposition->replaceWidget(_titre, coupe);
    _titre->hide();
}

void LigneCompte::marquerChoisie(bool choisie)
{
    _choisie = choisie;
    update();
}

void LigneCompte::paintEvent(QPaintEvent *)
{
    // An idle row paints nothing, so the background behind it shows through.
    if (!underMouse() && !isDown() && !_choisie)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The pressed shade wins over the other one, which hover and the keyboard's choice share.
    p.setBrush(QColor::fromRgba(isDown() ? couleurs::voile::ligneAppuyee : couleurs::voile::ligne));
    p.drawRoundedRect(rect(), 12, 12);
}

LigneCompte *ligneVersPage(const QString &nom, icones::Forme forme, const QString &titre, const QString &sousTitre,
                           std::function<QWidget *()> page)
{
    auto *ligne = new LigneCompte(icones::dessin(forme, 24, QColor(couleurs::marine)), titre, sousTitre);
    ligne->setObjectName(nom);
    auto *fleche = new QLabel;
    fleche->setPixmap(icones::dessin(icones::Forme::fleche, 20, QColor(couleurs::gris)));
    fleche->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->ajouterFin(fleche);
    // The page is made at each click, not with the row. The row is also the context object, so the
    // connection ends with it.
    QObject::connect(ligne, &LigneCompte::clicked, ligne,
                     [page = std::move(page)] { NavigationGlobale::empiler(page()); });
    return ligne;
}
