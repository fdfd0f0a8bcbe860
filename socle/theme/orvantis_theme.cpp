/*
 * Gives the application its look through a style based on Fusion, a palette, a font and a style
 * sheet. appliquerTheme is the way in: it loads the fonts, takes the Theme built by orvantisTheme
 * and sets each part on the application. From then on a widget's look depends on its class, its
 * object name and dynamic properties such as "role", which donnerRole writes with the name given
 * by nomDuRole. texteCss stands apart and turns one colour into style sheet text.
 */
#include "socle/theme/orvantis_theme.h"

#include "socle/theme/traces_theme.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QProxyStyle>
#include <QStyle>
#include <QWidget>

namespace {

// Fusion draws the same on every platform, and lets the style sheet decide
// the rest. Every label is plain text: what a page shows from the server or
// the user is never read as rich text, whichever way the label was made.
class StyleOrvantis : public QProxyStyle
{
public:
    StyleOrvantis() : QProxyStyle(QStringLiteral("Fusion")) {}

    using QProxyStyle::polish;
    // Runs when Qt prepares a widget for this style, and again when donnerRole restyles one, so
    // labels need no code where they are made. The using line above keeps the other overloads of
    // polish visible, which this override would otherwise hide.
    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setTextFormat(Qt::PlainText);
    }

    // A drop-down list opens as a list of its rows under the field, not as
    // Fusion's menu laid over it, which the style sheet's paddings squeeze.
    int styleHint(StyleHint indice, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *retour) const override
    {
        if (indice == SH_ComboBox_Popup)
            return 0;
        // Every other hint keeps Fusion's answer.
        return QProxyStyle::styleHint(indice, option, widget, retour);
    }
};

// Gives "#rrggbb" in lower case, so marine, 0xFF1E3C72, becomes "#1e3c72". The opacity is dropped,
// which is why the sheet writes its translucent colours out as rgba.
QString hex(QRgb couleur)
{
    return QColor(couleur).name(QColor::HexRgb);
}

// Fills %marine, %vert… in the style sheet, so that it names the same colours as the code.
QString remplir(QString feuille)
{
    // The order matters: "%vertAJour" must be replaced before "%vert", which is its beginning. The
    // other way round, "%vertAJour" would turn into "#198754AJour", which is no colour. A new name
    // that begins with an existing one must go before it too.
    const QList<QPair<QString, QRgb>> valeurs = {
        {QStringLiteral("%marine"), couleurs::marine},       {QStringLiteral("%vertAJour"), couleurs::vertAJour},
        {QStringLiteral("%vert"), couleurs::vert},           {QStringLiteral("%rouge"), couleurs::rouge},
        {QStringLiteral("%gris"), couleurs::gris},           {QStringLiteral("%fond"), couleurs::fond},
        {QStringLiteral("%bordure"), couleurs::bordure},     {QStringLiteral("%texteChip"), couleurs::texteChip},
    };
    for (const auto &[nom, couleur] : valeurs)
        feuille.replace(nom, hex(couleur));
    return feuille;
}

// A %name must be in the list of remplir, or it reaches Qt unfilled. Some colours are repeated as
// plain numbers and must change with their constants: rgba(30, 60, 114, …) is marine, rgba(220,
// 53, 69, …) is rouge, rgba(26, 29, 31, …) is texteChip and #28498a is marineSurvol. A focused
// field keeps its size because the padding gives back what the border takes: 1 + 11 pixels at the
// top become 2 + 10. A button with occupe="true" hides its text by colour alone, so its size does
// not change.
const char *const feuille = R"(
QWidget#page, QScrollArea#defilement, QWidget#colonne { background: %fond; }
QScrollArea#defilement { border: none; }

QWidget#barreTitre { background: %marine; }
QWidget#barreTitre QLabel { color: white; font-size: 20px; font-weight: 500; }
QToolButton { background: transparent; border: none; border-radius: 16px; padding: 4px; }
QToolButton:hover { background: rgba(30, 60, 114, 0.08); }
QToolButton:checked { background: rgba(30, 60, 114, 0.16); }
QWidget#barreTitre QToolButton { background: transparent; border: none; border-radius: 20px; padding: 8px; }
QWidget#barreTitre QToolButton:hover { background: rgba(255, 255, 255, 0.12); }

QTabBar { background: %marine; border: none; }
QTabBar::tab {
    background: %marine; color: rgba(255, 255, 255, 0.7); border: none; padding: 12px 20px;
    font-size: 14px; font-weight: 500;
}
QTabBar::tab:selected { color: white; border-bottom: 2px solid white; }
QTabWidget::pane { border: none; }

QPushButton {
    background: %marine; color: white; border: none; border-radius: 12px;
    padding: 12px 24px; font-size: 15px; font-weight: 600; min-height: 24px;
}
QPushButton:hover { background: #28498a; }
QPushButton:disabled { background: rgba(30, 60, 114, 0.38); color: rgba(255, 255, 255, 0.8); }
QPushButton[role="destructif"] { background: %rouge; }
QPushButton[role="destructif"]:hover { background: #c82333; }
QPushButton[role="destructif"]:disabled { background: rgba(220, 53, 69, 0.38); }
QPushButton[role="contour"] { background: transparent; color: %marine; border: 1px solid %marine; }
QPushButton[role="contour"]:hover, QPushButton[role="texte"]:hover { background: rgba(30, 60, 114, 0.08); }
QPushButton[role="contour"]:disabled { color: rgba(30, 60, 114, 0.38); border-color: rgba(30, 60, 114, 0.38); }
QPushButton[role="texte"] { background: transparent; color: %marine; padding: 10px 12px; }
QPushButton[role="texte"]:disabled { color: rgba(30, 60, 114, 0.38); }
QPushButton[occupe="true"], QPushButton[occupe="true"]:disabled { color: transparent; }
QToolButton[role="primaire"] { background: %marine; color: white; border: none; border-radius: 8px; font-weight: 600; }
QToolButton[role="primaire"]:hover { background: #28498a; }
QToolButton[role="primaire"]:disabled { background: rgba(30, 60, 114, 0.25); color: rgba(255, 255, 255, 0.8); }

QLineEdit {
    background: white; color: %texteChip; border: 1px solid %bordure; border-radius: 12px;
    padding: 11px 13px; font-size: 15px; selection-background-color: %marine;
}
QLineEdit:focus { border: 2px solid %marine; padding: 10px 12px; }
QLineEdit[erreur="true"] { border: 1px solid %rouge; }
QLineEdit[erreur="true"]:focus { border: 2px solid %rouge; }
QLineEdit:disabled { background: %fond; color: %gris; }
QLineEdit QToolButton { background: transparent; border: none; border-radius: 16px; padding: 4px; }
QLineEdit QToolButton:hover { background: rgba(30, 60, 114, 0.08); }

QComboBox {
    background: white; color: %texteChip; border: 1px solid %bordure; border-radius: 12px;
    padding: 11px 13px; font-size: 15px;
}
QComboBox:focus { border: 2px solid %marine; padding: 10px 12px; }
/* Qt's own dialogs (the print preview) put small fields in their toolbars. */
QToolBar QComboBox, QToolBar QLineEdit { padding: 2px 6px; border-radius: 6px; font-size: 13px; }
QToolBar QComboBox:focus, QToolBar QLineEdit:focus { padding: 1px 5px; }
QComboBox QAbstractItemView {
    background: white; color: %texteChip; border: 1px solid %bordure;
    selection-background-color: rgba(30, 60, 114, 0.12); selection-color: %texteChip;
}
QComboBox QAbstractItemView::item { min-height: 36px; padding: 0 12px; }

QLabel { color: %texteChip; font-size: 15px; }
QLabel#etiquetteChamp { color: %gris; font-size: 13px; font-weight: 500; }
QLabel[role="erreur"] { color: %rouge; font-size: 14px; }
QLabel[role="succes"] { color: %vert; font-size: 14px; }
QLabel[role="secondaire"] { color: %gris; font-size: 14px; }
QLabel[role="petit"] { color: %gris; font-size: 12px; }
QLabel[role="titre"] { font-size: 22px; font-weight: 700; }
QLabel[role="marque"] { color: %marine; font-weight: 700; }
QLabel[role="chip"] {
    background: #f1f3f5; color: %texteChip; border-radius: 20px; padding: 6px 14px;
    font-size: 14px; font-weight: 500;
}
QLabel[role="chip"][selectionne="true"] { background: rgba(30, 60, 114, 0.12); }
QPushButton[role="chip"] {
    background: #f1f3f5; color: %texteChip; border-radius: 20px; padding: 8px 14px;
    font-size: 14px; font-weight: 500;
}
QPushButton[role="chip"]:hover { background: #e6e9ed; }
QPushButton[role="chip"]:checked { background: rgba(30, 60, 114, 0.16); color: %marine; font-weight: 700; }
QFrame[role="carte"] { background: white; border: none; border-radius: 16px; }

QLabel#snack {
    background: %texteChip; color: white; border-radius: 12px; padding: 14px 18px; font-size: 14px;
}
QLabel#snack[role="succes"] { background: %vert; }
QLabel#snack[role="erreur"] { background: %rouge; }

QDialog { background: white; }
QDialog QLabel#titreDialogue { font-size: 20px; font-weight: 600; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background: rgba(26, 29, 31, 0.22); border-radius: 3px; margin: 2px; }
QScrollBar::handle:hover { background: rgba(26, 29, 31, 0.4); }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QToolTip { background: %texteChip; color: white; border: none; padding: 4px 8px; font-size: 12px; }
)";

// Carries the sheet's main colours over to what Qt paints from the palette, such as links, for
// which the sheet has no rule.
QPalette palette()
{
    QPalette p;
    const QColor marine(couleurs::marine), texte(couleurs::texteChip);
    p.setColor(QPalette::Window, QColor(couleurs::fond));
    p.setColor(QPalette::WindowText, texte);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(couleurs::fond));
    p.setColor(QPalette::Text, texte);
    p.setColor(QPalette::PlaceholderText, QColor(couleurs::gris));
    p.setColor(QPalette::Button, marine);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, marine);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, marine);
    p.setColor(QPalette::ToolTipBase, texte);
    p.setColor(QPalette::ToolTipText, Qt::white);
    // setColor without a group writes the active, inactive and disabled groups at once. These two
    // lines must therefore stay below the general Text and WindowText, which would otherwise
    // overwrite the grey.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(couleurs::gris));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(couleurs::gris));
    return p;
}

// Looks only at the .ttf files directly inside "fonts", not in its subfolders. A missing or empty
// folder loads nothing and is not an error.
void chargerPolices(const QString &dossierAssets)
{
    const QDir polices(QDir(dossierAssets).filePath(QStringLiteral("fonts")));
    for (const auto &fichier : polices.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        // addApplicationFont returns -1 for a file it cannot load. The failure is logged and the
        // loop goes on, so one bad file does not cost the other faces.
        if (QFontDatabase::addApplicationFont(polices.filePath(fichier)) < 0)
            qCWarning(tracesTheme, "Police illisible : %s", qPrintable(polices.filePath(fichier)));
    }
}

} // namespace

// Builds the look without applying it, so it changes nothing in the application by itself.
Theme orvantisTheme()
{
    QFont police(QStringLiteral("Roboto"));
    // In pixels, to match the 15px that the sheet gives to labels and fields.
    police.setPixelSize(15);
    // Guides Qt to another sans serif font when no Roboto is available.
    police.setStyleHint(QFont::SansSerif);
    return {.palette = palette(), .police = police, .feuilleDeStyle = remplir(QString::fromUtf8(feuille))};
}

void appliquerTheme(QApplication &application, const QString &dossierAssets)
{
    // Without a folder, Roboto has to be installed on the system, or the sans serif hint decides.
    if (!dossierAssets.isEmpty())
        chargerPolices(dossierAssets);
    const auto theme = orvantisTheme();
    // The application takes ownership of the style, so it is not deleted here. It is set before
    // the palette because a change of style can reset the application's colours.
    application.setStyle(new StyleOrvantis);
    application.setPalette(theme.palette);
    application.setFont(theme.police);
    // The sheet works on top of the style set above, which still draws what the sheet leaves
    // alone.
    application.setStyleSheet(theme.feuilleDeStyle);
}

QString texteCss(QRgb couleur)
{
    // An opaque colour takes the short form. voile::coche, qRgba(30, 60, 114, 36), goes on to the
    // other one: 36 / 255 is 0.141 to three decimals, which gives "rgba(30, 60, 114, 0.141)".
    if (qAlpha(couleur) == 255)
        return QColor(couleur).name();
    // Three decimals: an opacity of 1/255 must not read as a whole 1.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qRed(couleur))
        .arg(qGreen(couleur))
        .arg(qBlue(couleur))
        .arg(QString::number(qAlpha(couleur) / 255.0, 'f', 3));
}

// These names must match the [role="…"] selectors of the sheet letter for letter: a name changed
// on one side only leaves the widget with the general look of its class, and nothing reports it.
QString nomDuRole(Role role)
{
    // Without a default case, the compiler can warn when a new Role has no name here.
    switch (role) {
    case Role::primaire: return QStringLiteral("primaire");
    case Role::contour: return QStringLiteral("contour");
    case Role::texte: return QStringLiteral("texte");
    case Role::destructif: return QStringLiteral("destructif");
    case Role::erreur: return QStringLiteral("erreur");
    case Role::succes: return QStringLiteral("succes");
    case Role::secondaire: return QStringLiteral("secondaire");
    case Role::titre: return QStringLiteral("titre");
    case Role::marque: return QStringLiteral("marque");
    case Role::petit: return QStringLiteral("petit");
    case Role::carte: return QStringLiteral("carte");
    case Role::chip: return QStringLiteral("chip");
    }
    // Getting here is undefined behaviour, so a Role must be one of the listed values and not a
    // number cast to the type.
    Q_UNREACHABLE();
}

// widget must not be null. The sheet ties a role to certain classes: "primaire" has a rule for
// QToolButton only, so a QPushButton given that role keeps the general button look.
void donnerRole(QWidget *widget, Role role)
{
    widget->setProperty("role", nomDuRole(role));
    // Qt does not choose the rules again by itself when a dynamic property changes. The property
    // is set first, then unpolish drops the old look and polish applies the rules that match the
    // new role.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
