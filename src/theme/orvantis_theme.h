#pragma once

#include <QFont>
#include <QPalette>
#include <QRgb>
#include <QString>

class QApplication;
class QWidget;

// Colours with one meaning on every screen.
namespace couleurs {
inline constexpr QRgb marine = 0xFF1E3C72, vert = 0xFF198754, rouge = 0xFFDC3545, gris = 0xFF6C757D,
                      fond = 0xFFF7F8FA, bordure = 0xFFE2E5EA, vertAJour = 0xFF12A150, texteChip = 0xFF1A1D1F;
}

// The application's look: the palette, the font and one style sheet that
// draws every control and role.
struct Theme
{
    QPalette palette;
    QFont police;
    QString feuilleDeStyle;
};

Theme orvantisTheme();

// Loads the Roboto faces found under dossierAssets ("fonts"), when given,
// before the theme's font is chosen.
void appliquerTheme(QApplication &application, const QString &dossierAssets = {});

// What a control stands for; the style sheet draws each one its own way.
// carte and chip come last so that the list above keeps its order.
enum class Role { primaire, contour, texte, destructif, erreur, succes, secondaire, titre, marque, petit, carte, chip };

// Sets the dynamic property "role" read by the style sheet, and restyles.
void donnerRole(QWidget *widget, Role role);
QString nomDuRole(Role role);
