/*
 * Turns a sale into the receipt handed to the customer, as a PDF or as plain text. depuisVente
 * formats each amount and date once, so the later steps handle only ready strings. For the PDF,
 * construire picks the page measures, has disposer lay out a single copy, then draws that copy as
 * often as asked. enTexte walks the same fields in much the same order, so a new field on the
 * receipt has to be added in both disposer and enTexte. Printing and sharing both go through
 * construire.
 */
#include "ui/caisse/recu_donnees.h"

#include "documents/disposition_rouleau.h"
#include "ui/commun/sortie_document.h"
#include "documents/ecrivain_pdf.h"
#include "documents/fichier_prive.h"
#include "domain/monnaie.h"
#include "domain/quantite.h"
#include "documents/theme_pdf.h"

#include <algorithm>

namespace {

constexpr qreal mm = pointsParMm;
constexpr int copiesMax = 5;

// Only queues the content, in reading order from top to bottom; nothing reaches the PDF until
// construire calls dessiner.
void disposer(const RecuDonnees &recu, DispositionRouleau &copie, const RecuDonnees::Format &format)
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
    // The QR code sits inside the reference block: a token without a reference prints nothing
    // here, while enTexte writes the token on its own.
    if (recu.referenceFne) {
        copie.espace(6);
        copie.centre(QStringLiteral("Facture normalisée FNE"), true);
        copie.centre(*recu.referenceFne, false, -1);
        if (recu.tokenFne)
            copie.qr(*recu.tokenFne, format.coteQr);
    }
    copie.espace(8);
    // The default thanks appear only when the identity has no ticket footer or an empty one;
    // enTexte applies the same test.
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
    // The content width is the page less both side margins: 80 - 2 * 4 = 72 mm on the default
    // roll, 58 - 2 * 3 = 52 mm on the narrow one.
    DispositionRouleau copie(theme, format.largeur - 2 * format.marge, format.taille);
    disposer(recu, copie, format);

    // Has to come after disposer, because a roll has no fixed height and its page is measured from
    // the content laid out.
    const QSizeF page = copie.page(format.largeur, format.hauteur, format.marge);
    const QMarginsF marges(format.marge, format.marge, format.marge, format.marge);
    EcrivainPdf pdf(QStringLiteral("Reçu ") + recu.numero, page, marges);
    // Clamped while still 64 bits wide, so a huge count cannot wrap when narrowed to int: 0 gives
    // 1 copy and 12 gives 5.
    const int copies = int(std::clamp<qint64>(recu.copies, 1, copiesMax));
    for (int numero = 0; numero < copies; ++numero) {
        // A page break goes between copies only, so 3 copies make 2 breaks and no blank page is
        // left at the end.
        if (numero > 0)
            pdf.nouvellePage();
        copie.dessiner(pdf);
    }
    return {pdf.terminer(), page};
}

} // namespace

RecuDonnees RecuDonnees::depuisVente(const VenteLocale &vente, const std::vector<VenteLigneLocale> &lignes,
                                     const std::vector<VentePaiementLocal> &paiements,
                                     const QHash<QString, QString> &nomsMoyens,
                                     const std::vector<ReductionVente> &reductions, IdentiteDoc identite,
                                     const Monnaie &monnaie, QString largeur, qint64 copies,
                                     std::optional<QString> referenceFne, std::optional<QString> tokenFne)
{
    // Designated initialisers must follow the order of declaration in the struct; the lists and
    // the change given back start empty and are filled below.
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
        // An offered line shows OFFERT in place of its amount, whatever total the line carries.
        recu.lignes.push_back({
            .libelle = ligne.offerte() ? ligne.libelle() + QStringLiteral(" (offert)") : ligne.libelle(),
            .quantite = Quantite::formater(ligne.quantiteMilli()),
            .total = ligne.offerte() ? QStringLiteral("OFFERT") : monnaie.formater(ligne.totalMineur()),
        });
    }
    // The minus sign is added here, so the reductions are expected as positive amounts.
    for (const ReductionVente &reduction : reductions)
        recu.reductions.push_back(
            {.montant = QStringLiteral("-") + monnaie.formater(reduction.montantMineur), .titre = reduction.titre});
    // A payment method with no entry in nomsMoyens is shown by its code.
    for (const VentePaiementLocal &paiement : paiements)
        recu.paiements.push_back({.montant = monnaie.formater(paiement.montantMineur()),
                                  .moyen = nomsMoyens.value(paiement.moyenCode(), paiement.moyenCode())});
    // Change of zero or less leaves the field unset, and both forms of the receipt then omit the
    // line.
    if (vente.monnaieRendueMineur() >= 1)
        recu.monnaieRendue = monnaie.formater(vente.monnaieRendueMineur());
    return recu;
}

QString RecuDonnees::_dateHeure(const QDateTime &dateHeure)
{
    // Day, year and hour are all read from the converted value: 23:30 UTC on 31 December is
    // already 1 January of the next year at UTC+1. The year is written as a plain number because
    // Qt's yyyy would pad it to four digits.
    const QDateTime locale = dateHeure.toLocalTime();
    return locale.toString(QStringLiteral("dd/MM/")) + QString::number(locale.date().year())
           + locale.toString(QStringLiteral(" HH:mm"));
}

// The match is exact, so "a4" in lower case falls through to the 80 mm roll. Only the widths,
// heights and margins are converted from millimetres; the text size and the QR side are given
// directly in points.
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
    // The author line is added only when the identity supplies one.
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
    // Uses the page size the PDF was built with and the margin of the same width setting, so the
    // preview matches the document.
    QPageLayout format = DispositionRouleau::formatImpression(imprime.page, _format(largeur).marge);
    return imprimerPdf(parent, std::move(imprime.pdf), std::move(format), nomTache());
}

QCoro::Task<> RecuDonnees::partager(QWidget *parent) const
{
    Partage partage{
        .octets = enPdf(),
        .nomFichier = nomFichier(),
        .texte = enTexte(),
        .sujet = nomTache(),
    };
    // The leading :: is needed, since inside the class the plain name finds this method and hides
    // the free function.
    return ::partager(parent, std::move(partage));
}
