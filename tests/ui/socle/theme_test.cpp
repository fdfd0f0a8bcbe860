#include "src/theme/orvantis_theme.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>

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

} // namespace
