/*
 * Draws the loyalty card as a one-page PDF and hands it to the print preview or the share dialog.
 * enPdf lays it out as a rounded frame, a QR code at the right, and a left column with the company
 * header on top and the client's lines at the bottom. The client's lines are measured first and
 * the header gets only the height left over. The PDF page and the print layout take their size and
 * margins from the same millimetre constants, so they stay equal.
 */
#include "ui/fidelite/carte_fidelite_pdf.h"

#include "documents/blocs_pdf.h"
#include "documents/code_barres.h"
#include "ui/commun/sortie_document.h"
#include "documents/ecrivain_pdf.h"
#include "documents/fichier_prive.h"
#include "documents/identite_doc.h"
#include "documents/theme_pdf.h"
#include "socle/theme/orvantis_theme.h"

#include <QPainter>

namespace {

constexpr qreal largeurMm = 85.6;
constexpr qreal hauteurMm = 54;
constexpr qreal margeMm = 4;
// From here on the sizes are in the page's drawing units, not in millimetres: pointsParMm is not
// applied to them.
constexpr qreal bordure = 1;
constexpr qreal rayon = 8;
constexpr qreal retrait = 12;
constexpr qreal coteQr = 80;
constexpr qreal espaceQr = 8;

// The header's blocks, in their order, that still fit above the client's
// lines: a tall logo or a long address must not run over the name.
BlocsPdf enteteQuiTient(const BlocsPdf &entete, const ThemePdf &theme, qreal largeur, qreal hauteur,
                        QPaintDevice &appareil)
{
    BlocsPdf gardes;
    qreal prise = 0;
    for (const BlocPdf &bloc : entete) {
        const qreal besoin = hauteurBloc(bloc, theme, largeur, appareil);
        // Skips this block but goes on, so a smaller one after it can still get in: with 40 free,
        // heights of 25, 20 and 10 keep the first and the third, 35 in all.
        if (prise + besoin > hauteur)
            continue;
        prise += besoin;
        gardes.push_back(bloc);
    }
    return gardes;
}

} // namespace

CarteFidelitePdf::CarteFidelitePdf(ClientLocal client) : client(std::move(client)) {}

std::optional<QString> CarteFidelitePdf::codeDe(const ClientLocal &client)
{
    // An empty code counts as none, so callers have a single case to test.
    const std::optional<QString> &code = client.codeClient();
    return code && !code->isEmpty() ? code : std::nullopt;
}

const QPageLayout &CarteFidelitePdf::_formatCarte()
{
    // ExactMatch keeps Qt from replacing the size with a standard one that is merely close.
    static const QPageLayout format(
        QPageSize(QSizeF(largeurMm, hauteurMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(margeMm, margeMm, margeMm, margeMm), QPageLayout::Millimeter);
    return format;
}

QByteArray CarteFidelitePdf::enPdf(AppDatabase &db) const
{
    const IdentiteDoc identite = IdentiteDoc::charger(db, QString());
    const ThemePdf theme;
    const qreal marge = margeMm * pointsParMm;
    EcrivainPdf pdf(QStringLiteral("Carte de fidélité"), QSizeF(largeurMm * pointsParMm, hauteurMm * pointsParMm),
                    QMarginsF(marge, marge, marge, marge));
    QPainter &peintre = pdf.peintre();
    const QRectF cadre = pdf.zone();
    peintre.save();
    peintre.setPen(QPen(QColor(couleurs::encre), bordure));
    peintre.setBrush(Qt::NoBrush);
    // The pen straddles the path, so the path is moved in by half its width, 0.5, to keep the
    // whole stroke inside the zone.
    peintre.drawRoundedRect(cadre.adjusted(bordure / 2, bordure / 2, -bordure / 2, -bordure / 2), rayon, rayon);
    peintre.restore();

    const qreal bord = bordure + retrait;
    const QRectF interieur = cadre.adjusted(bord, bord, -bord, -bord);
    const std::optional<QString> code = codeDe(client);
    const QRectF zoneQr(interieur.right() - coteQr, interieur.center().y() - coteQr / 2, coteQr, coteQr);
    // A client without a code gets a QR code of the uuid instead.
    dessinerCodeBarres(peintre, TypeCodeBarres::qr, code.value_or(client.uuid()), zoneQr, Qt::AlignRight);

    const QRectF colonne(interieur.left(), interieur.top(), interieur.width() - coteQr - espaceQr,
                         interieur.height());
    const BlocsPdf lignesClient = {
        TextePdf{.texte = QStringLiteral("CARTE DE FIDÉLITÉ"), .taille = 9, .gras = true,
                 .alignement = Qt::AlignLeft, .lignesMax = 1},
        TextePdf{.texte = client.nom(), .taille = 14, .gras = true, .alignement = Qt::AlignLeft,
                 .lignesMax = 2},
        TextePdf{.texte = code.value_or(QString()), .taille = 10, .alignement = Qt::AlignLeft, .lignesMax = 1},
    };
    const qreal hauteurClient = hauteurBlocs(lignesClient, theme, colonne.width(), pdf.appareil());
    const BlocsPdf entete = enteteQuiTient(identite.enteteDoc(10), theme, colonne.width(),
                                           colonne.height() - hauteurClient, pdf.appareil());
    dessinerBlocs(peintre, entete, theme, colonne);
    // Anchored to the bottom of the column in exactly the height measured above, which is the part
    // the header was not allowed to use.
    dessinerBlocs(peintre, lignesClient, theme,
                  QRectF(colonne.left(), colonne.bottom() - hauteurClient, colonne.width(), hauteurClient));
    return pdf.terminer();
}

QString CarteFidelitePdf::nomTache() const
{
    return QStringLiteral("Carte ") + codeDe(client).value_or(QString());
}

QString CarteFidelitePdf::nomFichier() const
{
    return QStringLiteral("carte-") + nettoyerNomFichier(codeDe(client).value_or(QString())) + QStringLiteral(".pdf");
}

// Not coroutines: the card is made here, while db is the session's, and a
// card that cannot be made fails the call itself.

QCoro::Task<> CarteFidelitePdf::imprimer(QWidget *parent, AppDatabase &db) const
{
    return imprimerPdf(parent, enPdf(db), _formatCarte(), nomTache());
}

QCoro::Task<> CarteFidelitePdf::partager(QWidget *parent, AppDatabase &db) const
{
    const QString code = codeDe(client).value_or(QString());
    Partage partage{
        .octets = enPdf(db),
        .nomFichier = nomFichier(),
        .texte = QStringLiteral("Carte de fidélité ") + code,
        .sujet = QStringLiteral("Carte de fidélité"),
    };
    // The :: is needed: inside the class, partager alone would name the member function, which
    // takes other arguments.
    return ::partager(parent, std::move(partage));
}
