/*
 * Builds one printable document in two forms from the same fields: a paged PDF and plain text. For
 * the PDF, the footer is measured first and its height taken off the page, then the header, title,
 * information, table and totals are placed in a FluxPdf that covers the rest. Drawing starts when
 * everything is placed, since each footer shows the total number of pages. The text form joins the
 * same fields line by line and needs no measuring.
 */
#include "documents/document_simple.h"

#include "documents/ecrivain_pdf.h"
#include "documents/fichier_prive.h"
#include "documents/flux_pdf.h"
#include "documents/tableau_pdf.h"
#include "documents/theme_pdf.h"

#include <QPainter>
#include <QRegularExpression>

namespace {

constexpr qreal margePage = 28;
constexpr qreal espaceAvantPied = 10;
constexpr qreal espaceSousTrait = 4;
constexpr QColor couleurTrait(158, 158, 158);

QString paire(const std::pair<QString, QString> &entree)
{
    return entree.first + QStringLiteral(" : ") + entree.second;
}

// Each block is a piece of its own, so a page can end between two of them. The functions stored in
// flux copy the block but refer to theme, which must live until the pages are drawn.
void placerBlocs(FluxPdf &flux, const BlocsPdf &blocs, const ThemePdf &theme, QPaintDevice &appareil)
{
    for (const BlocPdf &bloc : blocs) {
        flux.placer(hauteurBloc(bloc, theme, flux.corps().width(), appareil),
                    [bloc, &theme](QPainter &peintre, const QRectF &cadre) {
                        dessinerBlocs(peintre, {bloc}, theme, cadre);
                    });
    }
}

// The footer under the divider: the identity's footer, then the page number.
BlocsPdf lignesPied(const IdentiteDoc &identite, int page, int pages)
{
    BlocsPdf lignes = identite.pieddoc();
    lignes.push_back(TextePdf{.texte = QStringLiteral("Page %1/%2").arg(page).arg(pages), .taille = 8});
    return lignes;
}

void dessinerPied(EcrivainPdf &pdf, const BlocsPdf &lignes, const ThemePdf &theme, qreal hauteur)
{
    const QRectF zone = pdf.zone();
    // hauteur counts the gap above the line too: with 40, the line is 30 above the bottom of the
    // zone and the text gets the last 26.
    const qreal trait = zone.bottom() - hauteur + espaceAvantPied;
    QPainter &peintre = pdf.peintre();
    peintre.save();
    peintre.setPen(QPen(couleurTrait, 1));
    peintre.drawLine(QPointF(zone.left(), trait), QPointF(zone.right(), trait));
    peintre.restore();
    dessinerBlocs(peintre, lignes, theme,
                  QRectF(zone.left(), trait + espaceSousTrait, zone.width(), zone.bottom() - trait - espaceSousTrait));
}

} // namespace

QString DocumentSimple::nomFichier() const
{
    static const QRegularExpression autres(QStringLiteral("[^a-z0-9]+"));
    // Lower case comes first, as the pattern would otherwise turn capitals into "-". Accented
    // letters do become "-": "Reçu" gives "re-u".
    QString nom = titre.toLower().replace(autres, QStringLiteral("-"));
    // The number comes from data: it must not be able to name a folder.
    if (numero)
        nom += QLatin1Char('-') + nettoyerNomFichier(*numero);
    return nom + QStringLiteral(".pdf");
}

QByteArray DocumentSimple::enPdf() const
{
    // Declared before flux because the stored drawing functions refer to it.
    const ThemePdf theme;
    EcrivainPdf pdf(titre, a4Points, QMarginsF(margePage, margePage, margePage, margePage));
    QPaintDevice &appareil = pdf.appareil();
    const QRectF zone = pdf.zone();

    // Every page has the same footer but for its number, which never wraps.
    const qreal hauteurPied =
        espaceAvantPied + espaceSousTrait + hauteurBlocs(lignesPied(identite, 1, 1), theme, zone.width(), appareil);
    FluxPdf flux(QRectF(zone.topLeft(), QSizeF(zone.width(), zone.height() - hauteurPied)));

    placerBlocs(flux, identite.enteteDoc(11), theme, appareil);
    flux.espace(14);
    const QString ligneTitre = numero ? titre + QStringLiteral("  ") + *numero : titre;
    BlocsPdf tete{TextePdf{.texte = ligneTitre, .taille = 16, .gras = true, .alignement = Qt::AlignLeft}};
    if (sousTitre)
        tete.push_back(TextePdf{.texte = *sousTitre, .taille = 10, .alignement = Qt::AlignLeft});
    placerBlocs(flux, tete, theme, appareil);
    flux.espace(6);
    BlocsPdf lignesInfos;
    for (const auto &info : infos)
        lignesInfos.push_back(TextePdf{.texte = paire(info), .taille = 10, .alignement = Qt::AlignLeft});
    placerBlocs(flux, lignesInfos, theme, appareil);
    flux.espace(10);
    // Declared outside the condition because the functions it places in flux point back to it and
    // run in the page loop below.
    std::optional<TableauPdf> tableau;
    if (!entetes.isEmpty()) {
        tableau.emplace(entetes, lignes, colonnesDroite, theme, zone.width(), appareil);
        tableau->placer(flux);
    }
    flux.espace(10);
    BlocsPdf lignesTotaux;
    for (const auto &total : totaux)
        lignesTotaux.push_back(
            TextePdf{.texte = paire(total), .taille = 11, .gras = true, .alignement = Qt::AlignRight});
    placerBlocs(flux, lignesTotaux, theme, appareil);

    // Nothing more is placed from here on, so nombrePages() is final and "Page 1/3" is right from
    // the first sheet. The writer starts with a page open, hence no new one for page 0.
    for (int page = 0; page < flux.nombrePages(); ++page) {
        if (page > 0)
            pdf.nouvellePage();
        flux.dessinerPage(pdf.peintre(), page);
        dessinerPied(pdf, lignesPied(identite, page + 1, flux.nombrePages()), theme, hauteurPied);
    }
    return pdf.terminer();
}

QString DocumentSimple::enTexte() const
{
    const QString separateur(26, QLatin1Char('-'));
    QString ligneTitre = titre;
    if (numero)
        ligneTitre += QLatin1Char(' ') + *numero;
    if (sousTitre)
        ligneTitre += QStringLiteral(" - ") + *sousTitre;

    // The empty string makes a blank line between the identity and the title.
    QStringList texte{identite.enTexte(), QString(), ligneTitre};
    for (const auto &info : infos)
        texte << paire(info);
    texte << separateur;
    // Cells are joined by two spaces without padding, and the headings are not written.
    for (const QStringList &ligne : lignes)
        texte << ligne.join(QStringLiteral("  "));
    texte << separateur;
    for (const auto &total : totaux)
        texte << paire(total);
    // Only the author line is taken from the footer; the footer text stays out of this form.
    if (const auto auteur = identite.ligneAuteur())
        texte << *auteur;
    return texte.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
