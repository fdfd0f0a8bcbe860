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

// The colours of a state, each for its role on every screen.
namespace couleurs {
// Waiting for an answer or a later step: a ticket unanswered, a certification asked.
inline constexpr QRgb attente = 0xFFFD7E14;
// Written here, still waiting in the outbox; a day still open.
inline constexpr QRgb enAttenteEnvoi = 0xFFE08A00;
// A record waiting for a decision or a payment.
inline constexpr QRgb aTraiter = 0xFFFB8C00;
inline constexpr QRgb retard = 0xFFE53935;
// An employee's day on leave.
inline constexpr QRgb enConge = 0xFF1E88E5;
inline constexpr QRgb marineSurvol = 0xFF28498A;
// Notes on a tinted ground, and the pale fill of an active or inactive badge.
inline constexpr QRgb fondAvertissement = 0xFFFFF3CD, texteAvertissement = 0xFF8A6D00, fondSucces = 0xFFD1E7DD,
                      texteSucces = 0xFF0F5132, fondErreur = 0xFFF8D7DA, fondInfo = 0xFFEFF6FF,
                      fondActif = 0xFFE8F5EC, fondInactif = 0xFFFBE9EB;
} // namespace couleurs

// Text and icons on a coloured ground: primary buttons, tiles, the menu's
// head; and the ground of cards, fields and menus.
namespace couleurs {
inline constexpr QRgb surCouleur = 0xFFFFFFFF, surface = 0xFFFFFFFF;
// What is printed or exported: the paper and the ink.
inline constexpr QRgb papier = 0xFFFFFFFF, encre = 0xFF000000;
// Text on a pale blue ground: a request waiting for the server.
inline constexpr QRgb texteInfo = 0xFF084298;
} // namespace couleurs

// The hues that tell the states of a list apart (tables, properties,
// projects, payslips): each screen gives each state one of them.
namespace couleurs::etat {
inline constexpr QRgb bleu = 0xFF1E88E5, violet = 0xFF8E24AA, orange = 0xFFEF6C00, orangeVif = 0xFFF4511E,
                      bleuNuit = 0xFF0D47A1, sarcelle = 0xFF00897B, indigo = 0xFF3949AB, brun = 0xFF6D4C41,
                      vertClair = 0xFF43A047, ambre = 0xFFE08A00;
}

// Translucent tints, veils and shadows: painted with QColor::fromRgba, and
// written into style sheets through texteCss.
namespace couleurs::voile {
// The marine tint of a hovered control or a banner, of a checked one, of a
// selected menu entry and of the current one.
inline constexpr QRgb teinte = qRgba(30, 60, 114, 15), coche = qRgba(30, 60, 114, 36),
                      selection = qRgba(30, 60, 114, 20), courant = qRgba(30, 60, 114, 13);
// A list row under the pointer, and pressed.
inline constexpr QRgb ligne = qRgba(30, 60, 114, 14), ligneAppuyee = qRgba(30, 60, 114, 30);
// The pale grounds of a certified, waiting, cancelled or overdue record.
inline constexpr QRgb succes = qRgba(25, 135, 84, 20), attente = qRgba(255, 152, 0, 31),
                      erreur = qRgba(220, 53, 69, 26), retard = qRgba(229, 57, 53, 26);
// Shadows, and the veil behind the menu drawn over a page.
inline constexpr QRgb ombre = qRgba(0, 0, 0, 40), ombreMenu = qRgba(0, 0, 0, 90), fondMenu = qRgba(0, 0, 0, 82);
// Secondary text on the marine ground, and on a light one.
inline constexpr QRgb texteSurMarine = qRgba(255, 255, 255, 204), texteSecondaire = qRgba(0, 0, 0, 138);
} // namespace couleurs::voile

// The accents that tell tiles, cards and chart bars apart; they carry no meaning.
namespace couleurs::accent {
inline constexpr QRgb bleu = 0xFF0D6EFD, bleuRoi = 0xFF0B5ED7, violet = 0xFF6F42C1, indigo = 0xFF6610F2,
                      sarcelle = 0xFF20C997, rose = 0xFFD63384, orange = 0xFFFD7E14, cyan = 0xFF0DCAF0,
                      brun = 0xFF795548, ardoise = 0xFF495057;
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
// before the theme's font is chosen. Every label of the application shows
// its text as plain text.
void appliquerTheme(QApplication &application, const QString &dossierAssets = {});

// What a control stands for; the style sheet draws each one its own way.
// carte and chip come last so that the list above keeps its order.
enum class Role { primaire, contour, texte, destructif, erreur, succes, secondaire, titre, marque, petit, carte, chip };

// A colour as a style sheet writes it: "#rrggbb", or "rgba(r, g, b, a)" with
// the opacity as a fraction when it is translucent.
QString texteCss(QRgb couleur);

// Sets the dynamic property "role" read by the style sheet, and restyles.
void donnerRole(QWidget *widget, Role role);
QString nomDuRole(Role role);
