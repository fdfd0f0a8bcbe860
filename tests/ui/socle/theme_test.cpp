#include "src/theme/orvantis_theme.h"
#include "src/widgets/texte_simple.h"
#include "ui/commerciaux/pastille.h"
#include "ui/compte/ligne_compte.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>

#include <gmock/gmock.h>

namespace {

TEST(Theme, LesTextesSontEnRoboto)
{
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Roboto"));
}

TEST(Theme, ChaqueRoleDeTexteASaCouleur)
{
    struct Cas
    {
        Role role;
        QRgb couleur;
    };
    for (const auto &c : {Cas{Role::erreur, couleurs::rouge}, Cas{Role::succes, couleurs::vert},
                          Cas{Role::secondaire, couleurs::gris}, Cas{Role::petit, couleurs::gris},
                          Cas{Role::marque, couleurs::marine}, Cas{Role::titre, couleurs::texteChip}}) {
        SCOPED_TRACE(nomDuRole(c.role).toStdString());
        QLabel texte(QStringLiteral("Texte"));
        donnerRole(&texte, c.role);
        texte.ensurePolished();
        EXPECT_EQ(texte.property("role").toString(), nomDuRole(c.role));
        EXPECT_EQ(texte.palette().color(QPalette::WindowText).rgba(), c.couleur);
    }
}

// Whether the label was given its text before or after it first showed, and
// whatever else it was given, markup in a name is shown as typed.
TEST(Theme, UnLibelleMontreLeBalisageDUnNomTelQuIlEstEcrit)
{
    const QString nom = QStringLiteral("<b>Awa</b> &amp; Fils");
    struct Cas
    {
        const char *nom;
        bool texteApres;
        bool feuilleDeStyle;
    };
    for (const Cas &c : {Cas{"texte donne a la construction", false, false}, Cas{"texte donne apres", true, false},
                         Cas{"avec sa propre feuille", false, true}}) {
        SCOPED_TRACE(c.nom);
        QWidget fenetre;
        auto *libelle = new QLabel(c.texteApres ? QString() : nom, &fenetre);
        if (c.feuilleDeStyle)
            libelle->setStyleSheet(QStringLiteral("font-weight: 700;"));
        fenetre.show();
        if (c.texteApres)
            libelle->setText(nom);
        EXPECT_EQ(libelle->textFormat(), Qt::PlainText);
        // Read as rich text, it would take the width of "Awa & Fils" only.
        EXPECT_GE(libelle->sizeHint().width(), libelle->fontMetrics().horizontalAdvance(nom));
    }
}

// A server's status label, a project's name in its row and an employee's name
// are shown as typed from the moment they are built, under any style: the
// application style's plain text is not all that stands between them and
// Qt's rich text.
TEST(Theme, LesLibellesDeDonneesSontEnTexteBrutDesLeurConstruction)
{
    const QString balisage = QStringLiteral("<b>Validé</b> <img src=\"/etc/hostname\"> &amp;");
    const std::unique_ptr<QStyle> autreStyle(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(autreStyle, nullptr);
    QWidget fenetre;
    auto *ligne = new LigneCompte(QPixmap(), balisage, {}, &fenetre);
    QLabel *employe = texteSimple(QStringLiteral("nom"), Role::texte, balisage);
    employe->setParent(&fenetre);
    const std::pair<const char *, QLabel *> libelles[] = {
        {"statut du serveur", new Pastille(balisage, QColor(Qt::darkGreen), &fenetre)},
        {"nom de projet dans sa ligne", ligne->findChild<QLabel *>(QStringLiteral("titre"))},
        {"nom d'employé", employe},
    };
    for (const auto &[nom, libelle] : libelles) {
        SCOPED_TRACE(nom);
        ASSERT_NE(libelle, nullptr);
        EXPECT_EQ(libelle->textFormat(), Qt::PlainText);
        libelle->setStyle(autreStyle.get());
    }
    fenetre.show();
    for (const auto &[nom, libelle] : libelles) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(libelle->textFormat(), Qt::PlainText);
        EXPECT_EQ(libelle->text(), balisage);
        // Read as rich text, it would take the width of "Validé &" and an
        // image; unwrapped, plain text takes its whole width.
        libelle->setWordWrap(false);
        EXPECT_GE(libelle->sizeHint().width(), libelle->fontMetrics().horizontalAdvance(balisage));
    }
}

} // namespace
