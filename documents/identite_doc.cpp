/*
 * Gathers who issues a printout from the local database and turns it into header and footer blocks
 * or text lines. charger() merges company, store, settings and user into plain fields; the other
 * methods read just those fields, so an identity can also be filled by hand. Empty values are kept
 * when loading and left out when the lines are built.
 */
#include "documents/identite_doc.h"

#include "data/app_database.h"
#include "data/parametres/parametre_de.h"
#include "documents/pdf_exception.h"

#include <QImage>

namespace {

// With a code, the store is matched on it alone, whatever its status, and an unknown code gives
// none rather than the first active store. Sorting by rowid keeps that first store the same from
// one call to the next.
std::optional<MagasinLocal> magasinDe(AppDatabase &db, const std::optional<QString> &code)
{
    const auto magasins = db.selectionner(db.magasinsLocaux(), {.ordre = {{QStringLiteral("rowid"), false}}});
    for (const MagasinLocal &magasin : magasins) {
        if (code ? magasin.code() == *code : magasin.statut() == texteDe(MagasinLocalStatut::actif))
            return magasin;
    }
    return std::nullopt;
}

// A logo the server sent may be no image at all: dropped here, so that no
// printout fails on it.
std::optional<QByteArray> logoAffichable(const std::optional<QString> &base64)
{
    if (!base64)
        return std::nullopt;
    auto logo = IdentiteDoc::logoDepuisBase64(*base64);
    // The image is decoded only as a test; the original bytes are what is kept.
    if (!logo || !QImage().loadFromData(*logo))
        return std::nullopt;
    return logo;
}

bool present(const std::optional<QString> &texte)
{
    return texte && !texte->isEmpty();
}

} // namespace

IdentiteDoc IdentiteDoc::charger(AppDatabase &db, std::optional<QString> auteur, std::optional<QString> magasinCode)
{
    const std::optional<SocieteLocale> societe = db.premier(db.societesLocales());
    const std::optional<MagasinLocal> magasin = magasinDe(db, magasinCode);

    // Without a company row the name falls back to a fixed one, so a printout still has a heading.
    IdentiteDoc identite{.nom = societe ? societe->nom() : QStringLiteral("Orvantis")};
    if (societe && parametreDe<bool>(db, QStringLiteral("ticket_afficher_logo"), true))
        identite.logo = logoAffichable(societe->logoBase64());
    if (magasin)
        identite.magasin = magasin->nom();
    // The store's own value wins, even empty; the company's fills a null.
    const auto preferer = [](const std::optional<QString> &duMagasin, const std::optional<QString> &deSociete) {
        return duMagasin ? duMagasin : deSociete;
    };
    // A store phone of "" beside a company phone of "0102" stays "", and coordonnees() then shows
    // no phone; a null one would give "0102".
    identite.adresse =
        preferer(magasin ? magasin->adresse() : std::nullopt, societe ? societe->adresse() : std::nullopt);
    identite.telephone =
        preferer(magasin ? magasin->telephone() : std::nullopt, societe ? societe->telephone() : std::nullopt);
    if (societe) {
        identite.email = societe->email();
        identite.piedTicket = societe->piedTicket();
    }
    // An empty author passed in is kept and so suppresses the author line; only a null one falls
    // back to the signed-in user.
    identite.auteur = auteur ? auteur : db.lireEtat(QStringLiteral("utilisateur_nom"));
    identite.afficherMagasin = parametreDe<bool>(db, QStringLiteral("ticket_afficher_magasin"), true);
    identite.afficherVendeur = parametreDe<bool>(db, QStringLiteral("ticket_afficher_vendeur"), true);
    return identite;
}

QStringList IdentiteDoc::coordonnees() const
{
    QStringList lignes;
    // Skipped when it equals the name, which would otherwise appear twice in a row.
    if (afficherMagasin && present(magasin) && *magasin != nom)
        lignes.append(*magasin);
    if (present(adresse))
        lignes.append(*adresse);
    if (present(telephone))
        lignes.append(QStringLiteral("Tél : ") + *telephone);
    if (present(email))
        lignes.append(*email);
    return lignes;
}

std::optional<QString> IdentiteDoc::ligneAuteur() const
{
    if (!afficherVendeur || !present(auteur))
        return std::nullopt;
    return QStringLiteral("Édité par : ") + *auteur;
}

QString IdentiteDoc::enTexte() const
{
    return (QStringList{nom} + coordonnees()).join(QLatin1Char('\n'));
}

std::optional<QByteArray> IdentiteDoc::logoDepuisBase64(const QString &base64)
{
    // Without the abort flag Qt skips invalid characters and returns whatever bytes are left, so a
    // damaged text would pass for a logo.
    auto decodage = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodage)
        return std::nullopt;
    return std::move(decodage.decoded);
}

BlocsPdf IdentiteDoc::enteteDoc(qreal taille) const
{
    BlocsPdf lignes;
    if (logo) {
        const QImage image = QImage::fromData(*logo);
        // charger() keeps only images that load, but the field can be set directly, so the bytes
        // are checked again here.
        if (image.isNull())
            throw PdfException(QStringLiteral("logo_illisible"), QStringLiteral("Le logo n'est pas une image lisible."));
        lignes.push_back(ImagePdf{.image = image, .hauteur = 44});
    }
    // With taille 11 the name is 14 alone or 12 under a logo, and the coordinates are 10.
    lignes.push_back(TextePdf{.texte = nom, .taille = logo ? taille + 1 : taille + 3, .gras = true});
    for (const QString &ligne : coordonnees())
        lignes.push_back(TextePdf{.texte = ligne, .taille = taille - 1});
    return lignes;
}

BlocsPdf IdentiteDoc::pieddoc(qreal taille) const
{
    // The list stays empty when there is neither footer text nor author to show.
    BlocsPdf lignes;
    if (present(piedTicket))
        lignes.push_back(TextePdf{.texte = *piedTicket, .taille = taille});
    if (const auto auteurAffiche = ligneAuteur())
        lignes.push_back(TextePdf{.texte = *auteurAffiche, .taille = taille, .couleur = QColor(97, 97, 97)});
    return lignes;
}
