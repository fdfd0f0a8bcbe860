#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"
#include "tests/support/banc_session.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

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

// A drop-down list read as a text field: no arrow (white on white) and a
// popup of two or three squeezed rows.
TEST(Theme, UneListeDeroulanteMontreSaFlecheEtOuvreSesLignes)
{
    QWidget fenetre;
    fenetre.resize(1280, 720);
    auto *liste = new QComboBox(&fenetre);
    for (const char *compte : {"401000", "411000", "512000", "571000", "601000", "701000"})
        liste->addItem(QString::fromLatin1(compte));
    liste->setGeometry(360, 100, 560, liste->sizeHint().height());
    fenetre.show();

    QStyleOptionComboBox option;
    option.initFrom(liste);
    option.editable = false;
    const QRect fleche = liste->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, liste);
    const QImage image = liste->grab().toImage();
    int sombres = 0;
    for (int y = fleche.top(); y <= fleche.bottom(); ++y) {
        for (int x = fleche.left(); x <= fleche.right(); ++x)
            sombres += QColor(image.pixel(x, y)).lightness() < 128;
    }
    EXPECT_GE(sombres, 4) << "no arrow drawn in " << fleche.width() << "x" << fleche.height();

    liste->showPopup();
    QAbstractItemView *vue = liste->view();
    ASSERT_TRUE(BancSession::attendreQue([vue] { return vue->isVisible(); }));
    EXPECT_GE(vue->visualRect(liste->model()->index(0, 0)).height(), 28);
    EXPECT_GE(vue->window()->height(), 6 * 28) << "all six rows in view";
    EXPECT_GE(vue->window()->mapToGlobal(QPoint()).y(), liste->mapToGlobal(QPoint()).y())
        << "the rows open from the field down";
    liste->hidePopup();
}

} // namespace
