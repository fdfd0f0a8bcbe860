/*
 * Turns one kitchen batch into a PDF or a short text and hands it to printing or sharing. The
 * paper width picks a Format, disposer fills a DispositionRouleau according to it, and construire
 * asks for the page size before it opens the writer, which needs that size from the start. enPdf,
 * imprimer and partager go through construire, so the print and the shared file have the same
 * layout. enTexte is composed separately: a change to what the ticket says has to be made in both
 * places.
 */
#include "ui/resto/bon_cuisine_pdf.h"

#include "documents/disposition_rouleau.h"
#include "documents/ecrivain_pdf.h"
#include "documents/fichier_prive.h"
#include "documents/theme_pdf.h"
#include "ui/commun/sortie_document.h"

#include <optional>

namespace {

constexpr qreal mm = pointsParMm;
constexpr qreal espaceArticle = 2;

struct Format
{
    qreal largeur;
    // Empty for a roll: the page height is then left to DispositionRouleau::page. A4 gives a fixed
    // one.
    std::optional<qreal> hauteur;
    qreal marge;
    // The base size: every text is a few points above or below it.
    qreal taille;
};

Format formatDe(const QString &largeur)
{
    if (largeur == QLatin1String("58"))
        return {.largeur = 58 * mm, .hauteur = std::nullopt, .marge = 3 * mm, .taille = 9};
    if (largeur == QLatin1String("A4"))
        return {.largeur = 210 * mm, .hauteur = 297 * mm, .marge = 20 * mm, .taille = 11};
    return {.largeur = 80 * mm, .hauteur = std::nullopt, .marge = 4 * mm, .taille = 11};
}

QString article(const BonCuisine::Ligne &ligne)
{
    return QString::number(ligne.quantite) + QStringLiteral(" x ") + ligne.libelle;
}

// The one espace value goes both above and below the text.
TextePdf aGauche(const QString &texte, qreal taille, bool gras, qreal espace = 0)
{
    return {.texte = texte, .taille = taille, .gras = gras, .alignement = Qt::AlignLeft, .espaceAvant = espace,
            .espaceApres = espace};
}

void disposer(const BonCuisinePdf &ticket, DispositionRouleau &page, const Format &format)
{
    const BonCuisine &bon = ticket.bon;
    const qreal b = format.taille;
    page.centre(bon.ajout ? QStringLiteral("CUISINE - AJOUT") : QStringLiteral("CUISINE"), true, 3);
    page.centre(bon.tableLibelle, true, 2);
    page.centre(bon.numero.value_or(QString()) + QStringLiteral("  Lot ") + QString::number(bon.numeroLot)
                    + QStringLiteral("  ") + BonCuisinePdf::_quand(bon.emisLe),
                false, -2);
    page.trait();
    // aGauche takes a full size, so the base is added here: an article is 12 points on 80 mm and
    // 10 on 58 mm.
    for (const BonCuisine::Ligne &ligne : bon.lignes)
        page.blocs({aGauche(article(ligne), b + 1, true, espaceArticle)});
    page.trait();
    if (bon.serveurNom)
        page.blocs({aGauche(QStringLiteral("Serveur : ") + *bon.serveurNom, b - 1, false)});
}

struct TicketImprime
{
    QByteArray pdf;
    QSizeF page;
};

TicketImprime construire(const BonCuisinePdf &ticket)
{
    const Format format = formatDe(ticket.largeur);
    const ThemePdf theme;
    // The width left to the text excludes both margins: 72 mm on an 80 mm roll, 52 on 58, 170 on
    // A4.
    DispositionRouleau contenu(theme, format.largeur - 2 * format.marge, format.taille);
    disposer(ticket, contenu, format);
    // Asked once the contents are laid out, since a roll has no height of its own to give.
    const QSizeF page = contenu.page(format.largeur, format.hauteur, format.marge);
    EcrivainPdf pdf(QStringLiteral("Bon de cuisine"), page,
                    QMarginsF(format.marge, format.marge, format.marge, format.marge));
    contenu.dessiner(pdf);
    return {pdf.terminer(), page};
}

} // namespace

// Inside the initialisers the names mean the parameters, which are moved into the const members.
BonCuisinePdf::BonCuisinePdf(BonCuisine bon, QString largeur) : bon(std::move(bon)), largeur(std::move(largeur)) {}

QString BonCuisinePdf::_quand(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("dd/MM HH:mm"));
}

QString BonCuisinePdf::enTexte() const
{
    // The batch number appears here for an addition alone, whereas the PDF prints it on each
    // ticket.
    QStringList texte{bon.ajout ? QStringLiteral("CUISINE - AJOUT (lot %1)").arg(bon.numeroLot)
                                : QStringLiteral("CUISINE")};
    texte << (bon.numero ? bon.tableLibelle + QStringLiteral("  -  ") + *bon.numero : bon.tableLibelle);
    texte << _quand(bon.emisLe) << QString(26, QLatin1Char('-'));
    for (const BonCuisine::Ligne &ligne : bon.lignes)
        texte << article(ligne);
    if (bon.serveurNom)
        texte << QStringLiteral("Serveur : ") + *bon.serveurNom;
    return texte.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray BonCuisinePdf::enPdf() const
{
    return construire(*this).pdf;
}

QString BonCuisinePdf::nomTache() const
{
    return QStringLiteral("Bon de cuisine lot ") + QString::number(bon.numeroLot);
}

QString BonCuisinePdf::nomFichier() const
{
    // An order without a number, second batch, gives "cuisine-commande-lot2.pdf".
    return QStringLiteral("cuisine-") + nettoyerNomFichier(bon.numero.value_or(QStringLiteral("commande")))
           + QStringLiteral("-lot") + QString::number(bon.numeroLot) + QStringLiteral(".pdf");
}

// Not coroutines: the ticket is built here, while the caller's reference
// still holds, and one that cannot be built fails the call itself.

QCoro::Task<> BonCuisinePdf::imprimer(QWidget *parent) const
{
    // The page size comes back with the bytes, so the print layout matches the PDF without
    // building it twice.
    TicketImprime imprime = construire(*this);
    QPageLayout format = DispositionRouleau::formatImpression(imprime.page, formatDe(largeur).marge);
    return imprimerPdf(parent, std::move(imprime.pdf), std::move(format), nomTache());
}

QCoro::Task<> BonCuisinePdf::partager(QWidget *parent) const
{
    Partage partage{
        .octets = enPdf(),
        .nomFichier = nomFichier(),
        .texte = enTexte(),
        .sujet = QStringLiteral("Bon de cuisine"),
    };
    // The leading :: is needed: inside the class, the plain name finds this method and hides the
    // free function.
    return ::partager(parent, std::move(partage));
}
