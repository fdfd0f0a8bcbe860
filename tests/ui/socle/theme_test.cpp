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

} // namespace
