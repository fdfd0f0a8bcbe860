#include "ui/caisse/recu_donnees.h"

#include "documents/blocs_pdf.h"
#include "documents/code_barres.h"
#include "ui/documents/sortie_document.h"
#include "documents/ecrivain_pdf.h"
#include "documents/fichier_prive.h"
#include "documents/flux_pdf.h"
#include "domain/monnaie.h"
#include "domain/quantite.h"
#include "documents/theme_pdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal mm = pointsParMm;
constexpr qreal espaceColonnes = 6;
constexpr qreal espaceRangees = 1.5;
constexpr qreal hauteurTrait = 7;
constexpr qreal espaceQr = 6;
constexpr int copiesMax = 5;

// One element of a copy, full width, drawn in the frame it is placed in; an
// empty trace is blank space.
struct Morceau
{
    qreal hauteur;
    FluxPdf::Trace trace;
};

// A copy laid out once, then placed on the pages of each copy.
class Disposition
{
public:
    Disposition(const ThemePdf &theme, QPaintDevice &appareil, qreal largeur, qreal taille)
        : _theme(theme), _appareil(appareil), _largeur(largeur), _taille(taille)
    {
    }

    const std::vector<Morceau> &morceaux() const { return _morceaux; }
    qreal hauteur() const
    {
        qreal somme = 0;
        for (const Morceau &morceau : _morceaux)
            somme += morceau.hauteur;
        return somme;
    }

    void espace(qreal hauteur) { _morceaux.push_back({hauteur, {}}); }

    void blocs(const BlocsPdf &blocs)
    {
        for (const BlocPdf &bloc : blocs) {
            _morceaux.push_back({hauteurBloc(bloc, _theme, _largeur, _appareil),
                                 [bloc, &theme = _theme](QPainter &peintre, const QRectF &cadre) {
                                     dessinerBlocs(peintre, {bloc}, theme, cadre);
                                 }});
        }
    }

    void centre(const QString &texte, bool gras = false, qreal ecart = 0)
    {
        blocs({TextePdf{.texte = texte, .taille = _taille + ecart, .gras = gras}});
    }

    void trait()
    {
        _morceaux.push_back({hauteurTrait, [](QPainter &peintre, const QRectF &cadre) {
                                 peintre.save();
                                 peintre.setPen(QPen(Qt::black, 0.5));
                                 peintre.drawLine(QPointF(cadre.left(), cadre.center().y()),
                                                  QPointF(cadre.right(), cadre.center().y()));
                                 peintre.restore();
                             }});
    }

    // The label takes what the value leaves; a value wider than half the
    // width wraps there rather than push the label out.
    void ligne(const QString &libelle, const QString &valeur, bool gras = false)
    {
        const TextePdf gauche{.texte = libelle, .taille = _taille, .gras = gras, .alignement = Qt::AlignLeft,
                              .espaceApres = espaceRangees};
        const TextePdf droite{.texte = valeur, .taille = _taille, .gras = gras, .alignement = Qt::AlignRight,
                              .espaceApres = espaceRangees};
        const qreal largeurValeur = std::min(largeurNaturelle(droite, _theme, _appareil), _largeur / 2);
        const qreal largeurLibelle = _largeur - largeurValeur - espaceColonnes;
        const qreal hauteur = std::max(hauteurBloc(gauche, _theme, largeurLibelle, _appareil),
                                       hauteurBloc(droite, _theme, largeurValeur, _appareil));
        _morceaux.push_back({hauteur, [=, &theme = _theme](QPainter &peintre, const QRectF &cadre) {
                                 dessinerBlocs(peintre, {gauche}, theme,
                                               QRectF(cadre.left(), cadre.top(), largeurLibelle, cadre.height()));
                                 dessinerBlocs(peintre, {droite}, theme,
                                               QRectF(cadre.right() - largeurValeur, cadre.top(), largeurValeur,
                                                      cadre.height()));
                             }});
    }

    void qr(const QString &texte, qreal cote)
    {
        _morceaux.push_back({cote + 2 * espaceQr, [texte, cote](QPainter &peintre, const QRectF &cadre) {
                                 const QRectF zone(cadre.center().x() - cote / 2, cadre.top() + espaceQr, cote, cote);
                                 dessinerCodeBarres(peintre, TypeCodeBarres::qr, texte, zone);
                             }});
    }

private:
    const ThemePdf &_theme;
    QPaintDevice &_appareil;
    qreal _largeur;
    qreal _taille;
    std::vector<Morceau> _morceaux;
};

void disposer(const RecuDonnees &recu, Disposition &copie, const RecuDonnees::Format &format)
{
    copie.blocs(recu.identite.enteteDoc(format.taille));
    copie.espace(3);
    copie.centre(QStringLiteral("Reçu ") + recu.numero);
    copie.centre(recu.dateHeure);
    copie.trait();
    for (const RecuDonnees::Ligne &ligne : recu.lignes)
        copie.ligne(ligne.quantite + QStringLiteral(" x ") + ligne.libelle, ligne.total);
    for (const RecuDonnees::Reduction &reduction : recu.reductions)
        copie.ligne(reduction.titre, reduction.montant);
    copie.trait();
    copie.ligne(QStringLiteral("TOTAL"), recu.total, true);
    copie.ligne(QStringLiteral("dont TVA"), recu.tva);
    for (const RecuDonnees::Paiement &paiement : recu.paiements)
        copie.ligne(paiement.moyen, paiement.montant);
    if (recu.monnaieRendue)
        copie.ligne(QStringLiteral("Monnaie rendue"), *recu.monnaieRendue);
    if (recu.referenceFne) {
        copie.espace(6);
        copie.centre(QStringLiteral("Facture normalisée FNE"), true);
        copie.centre(*recu.referenceFne, false, -1);
        if (recu.tokenFne)
            copie.qr(*recu.tokenFne, format.coteQr);
    }
    copie.espace(8);
    if (!recu.identite.piedTicket || recu.identite.piedTicket->isEmpty())
        copie.centre(QStringLiteral("Merci de votre visite !"));
    copie.blocs(recu.identite.pieddoc(format.taille - 1));
}

// The PDF and the size of its first page.
struct RecuImprime
{
    QByteArray pdf;
    QSizeF page;
};

RecuImprime construire(const RecuDonnees &recu)
{
    const RecuDonnees::Format format = RecuDonnees::_format(recu.largeur);
    const ThemePdf theme;
    const qreal largeurZone = format.largeur - 2 * format.marge;
    // The layout is measured on a device of the writer's kind and resolution
    // before the first page, whose height on a roll it gives.
    QBuffer rien;
    QPdfWriter mesure(&rien);
    mesure.setResolution(72);
    Disposition copie(theme, mesure, largeurZone, format.taille);
    disposer(recu, copie, format);

    // Whole points: the writer rounds a page's size, which must not cut the end.
    const qreal hauteurPage = format.hauteur.value_or(std::ceil(copie.hauteur() + 2 * format.marge));
    const QSizeF page(format.largeur, hauteurPage);
    const QMarginsF marges(format.marge, format.marge, format.marge, format.marge);
    EcrivainPdf pdf(QStringLiteral("Reçu ") + recu.numero, page, marges);
    const int copies = int(std::clamp<qint64>(recu.copies, 1, copiesMax));
    for (int numero = 0; numero < copies; ++numero) {
        FluxPdf flux(pdf.zone());
        for (const Morceau &morceau : copie.morceaux()) {
            if (morceau.trace)
                flux.placer(morceau.hauteur, morceau.trace);
            else
                flux.espace(morceau.hauteur);
        }
        for (int feuille = 0; feuille < flux.nombrePages(); ++feuille) {
            if (numero > 0 || feuille > 0)
                pdf.nouvellePage();
            flux.dessinerPage(pdf.peintre(), feuille);
        }
    }
    return {pdf.terminer(), page};
}

QPageLayout formatImpression(const RecuDonnees::Format &format, QSizeF page)
{
    const qreal marge = format.marge / mm;
    return QPageLayout(QPageSize(page / mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(marge, marge, marge, marge), QPageLayout::Millimeter);
}

} // namespace

RecuDonnees RecuDonnees::depuisVente(const VenteLocale &vente, const std::vector<VenteLigneLocale> &lignes,
                                     const std::vector<VentePaiementLocal> &paiements,
                                     const std::vector<ReductionVente> &reductions, IdentiteDoc identite,
                                     const Monnaie &monnaie, QString largeur, qint64 copies,
                                     std::optional<QString> referenceFne, std::optional<QString> tokenFne)
{
    RecuDonnees recu{
        .identite = std::move(identite),
        .numero = vente.numero(),
        .dateHeure = _dateHeure(vente.venduLe()),
        .total = monnaie.formater(vente.totalMineur()),
        .tva = monnaie.formater(vente.montantTvaMineur()),
        .largeur = std::move(largeur),
        .copies = copies,
        .referenceFne = std::move(referenceFne),
        .tokenFne = std::move(tokenFne),
    };
    for (const VenteLigneLocale &ligne : lignes) {
        recu.lignes.push_back({
            .libelle = ligne.offerte() ? ligne.libelle() + QStringLiteral(" (offert)") : ligne.libelle(),
            .quantite = Quantite::formater(ligne.quantiteMilli()),
            .total = ligne.offerte() ? QStringLiteral("OFFERT") : monnaie.formater(ligne.totalMineur()),
        });
    }
    for (const ReductionVente &reduction : reductions)
        recu.reductions.push_back(
            {.montant = QStringLiteral("-") + monnaie.formater(reduction.montantMineur), .titre = reduction.titre});
    for (const VentePaiementLocal &paiement : paiements)
        recu.paiements.push_back({.montant = monnaie.formater(paiement.montantMineur()), .moyen = paiement.moyenCode()});
    if (vente.monnaieRendueMineur() >= 1)
        recu.monnaieRendue = monnaie.formater(vente.monnaieRendueMineur());
    return recu;
}

QString RecuDonnees::_dateHeure(const QDateTime &dateHeure)
{
    const QDateTime locale = dateHeure.toLocalTime();
    return locale.toString(QStringLiteral("dd/MM/")) + QString::number(locale.date().year())
           + locale.toString(QStringLiteral(" HH:mm"));
}

RecuDonnees::Format RecuDonnees::_format(const QString &largeur)
{
    if (largeur == QLatin1String("58"))
        return {.largeur = 58 * mm, .hauteur = std::nullopt, .marge = 3 * mm, .taille = 8, .coteQr = 70};
    if (largeur == QLatin1String("A4"))
        return {.largeur = 210 * mm, .hauteur = 297 * mm, .marge = 20 * mm, .taille = 9, .coteQr = 90};
    return {.largeur = 80 * mm, .hauteur = std::nullopt, .marge = 4 * mm, .taille = 9, .coteQr = 90};
}

QByteArray RecuDonnees::enPdf() const
{
    return construire(*this).pdf;
}

QString RecuDonnees::enTexte() const
{
    const QString trait(26, QLatin1Char('-'));
    QStringList texte{identite.enTexte(), QStringLiteral("Reçu ") + numero + QStringLiteral(" - ") + dateHeure, trait};
    for (const Ligne &ligne : lignes)
        texte << ligne.quantite + QStringLiteral(" x ") + ligne.libelle + QStringLiteral("  ") + ligne.total;
    for (const Reduction &reduction : reductions)
        texte << reduction.titre + QStringLiteral(" : ") + reduction.montant;
    texte << trait << QStringLiteral("TOTAL : ") + total << QStringLiteral("dont TVA : ") + tva;
    for (const Paiement &paiement : paiements)
        texte << paiement.moyen + QStringLiteral(" : ") + paiement.montant;
    if (monnaieRendue)
        texte << QStringLiteral("Monnaie rendue : ") + *monnaieRendue;
    if (referenceFne)
        texte << QStringLiteral("Facture normalisée FNE : ") + *referenceFne;
    if (tokenFne)
        texte << *tokenFne;
    if (const auto auteur = identite.ligneAuteur())
        texte << *auteur;
    const bool pied = identite.piedTicket && !identite.piedTicket->isEmpty();
    texte << (pied ? *identite.piedTicket : QStringLiteral("Merci de votre visite !"));
    return texte.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString RecuDonnees::nomTache() const
{
    return QStringLiteral("Reçu ") + numero;
}

QString RecuDonnees::nomFichier() const
{
    return QStringLiteral("recu-") + nettoyerNomFichier(numero) + QStringLiteral(".pdf");
}

// Not coroutines: the receipt is built here, while the caller's reference
// still holds, and one that cannot be built fails the call itself.

QCoro::Task<> RecuDonnees::imprimer(QWidget *parent) const
{
    RecuImprime imprime = construire(*this);
    return imprimerPdf(parent, std::move(imprime.pdf), formatImpression(_format(largeur), imprime.page), nomTache());
}

QCoro::Task<> RecuDonnees::partager(QWidget *parent) const
{
    Partage partage{
        .octets = enPdf(),
        .nomFichier = nomFichier(),
        .texte = enTexte(),
        .sujet = nomTache(),
    };
    return ::partager(parent, std::move(partage));
}
