/*
 * Describes a label format, validates it and converts it to and from JSON. Reading starts from a
 * default model and overwrites the fields whose keys are present, so a partial object still gives
 * a full model. It checks the kind of each value but not its range, which is left to erreur(). The
 * size of a label comes straight from the fields, or from dividing an A4 sheet in "planche" mode,
 * and erreur() judges the resulting size in both cases.
 */
#include "etiquettes/modele_etiquette.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

constexpr double largeurA4Mm = 210;
constexpr double hauteurA4Mm = 297;

// 302 is the number the JSON library itself uses for a value of the wrong type, so whoever catches
// Json::exception handles this error like one of the library's own.
[[noreturn]] void mauvaisType(const Json &valeur, const char *cle, const char *attendu)
{
    throw Json::type_error::create(302, std::string("\"") + cle + "\" doit être " + attendu, &valeur);
}

// The entry under cle, or none when the key is absent.
const Json *entree(const Json &objet, const char *cle)
{
    const auto trouve = objet.find(cle);
    return trouve == objet.end() ? nullptr : &*trouve;
}

// An absent key leaves champ untouched, which is how defaults survive. A key present with null is
// not absent: it throws, as null is no text. The other overloads follow the same rule.
void lire(const Json &objet, const char *cle, QString &champ)
{
    if (const Json *valeur = entree(objet, cle)) {
        if (!valeur->is_string())
            mauvaisType(*valeur, cle, "un texte");
        champ = QString::fromStdString(valeur->get<std::string>());
    }
}

// A number is refused too: 1 is not read as true.
void lire(const Json &objet, const char *cle, bool &champ)
{
    if (const Json *valeur = entree(objet, cle)) {
        if (!valeur->is_boolean())
            mauvaisType(*valeur, cle, "un booléen");
        champ = valeur->get<bool>();
    }
}

// Whole numbers pass as well as reals: 50 and 50.0 give the same size.
void lire(const Json &objet, const char *cle, double &champ)
{
    if (const Json *valeur = entree(objet, cle)) {
        if (!valeur->is_number())
            mauvaisType(*valeur, cle, "un nombre");
        champ = valeur->get<double>();
    }
}

// Goes through the overload for reals, so 3, 3.0 and 3.9 all give 3. With no key, nombre keeps the
// current value of champ and comes back unchanged.
void lire(const Json &objet, const char *cle, int &champ)
{
    double nombre = champ;
    lire(objet, cle, nombre);
    // Clamped before truncating: a real beyond int has no integer part to keep,
    // and the validation refuses the grid anyway.
    constexpr double plusPetit = std::numeric_limits<int>::min();
    constexpr double plusGrand = std::numeric_limits<int>::max();
    // Converting a real outside the range of int is undefined in C++, hence the clamp: 1e12
    // becomes 2147483647.
    champ = int(std::trunc(std::clamp(nombre, plusPetit, plusGrand)));
}

// Fields not passed keep the defaults of the struct, so a built-in model shows the product's name,
// price and barcode without saying so here.
ModeleEtiquette predefini(QString id, QString nom, double largeur, double hauteur, bool societe, bool numero,
                          double tailleNom, double taillePrix)
{
    ModeleEtiquette modele;
    modele.id = std::move(id);
    modele.nom = std::move(nom);
    modele.largeurMm = largeur;
    modele.hauteurMm = hauteur;
    modele.afficherSociete = societe;
    modele.afficherNumero = numero;
    modele.tailleNom = tailleNom;
    modele.taillePrix = taillePrix;
    return modele;
}

} // namespace

bool ModeleEtiquette::estPlanche() const
{
    // Any other text, even an unknown mode, is treated as one label per page.
    return mode == QStringLiteral("planche");
}

int ModeleEtiquette::etiquettesParPage() const
{
    return estPlanche() ? colonnes * lignes : 1;
}

double ModeleEtiquette::largeurEtiquetteMm() const
{
    if (!estPlanche())
        return largeurMm;
    // Between n columns there are n - 1 gaps. For the built-in sheet (margin 6, gap 2, 3 columns):
    // (210 - 12 - 4) / 3, about 64.7 mm. colonnes must not be 0.
    return (largeurA4Mm - 2 * margeMm - (colonnes - 1) * espaceMm) / colonnes;
}

double ModeleEtiquette::hauteurEtiquetteMm() const
{
    if (!estPlanche())
        return hauteurMm;
    // Same sum down the page: with 8 rows, (297 - 12 - 14) / 8 = 33.875 mm.
    return (hauteurA4Mm - 2 * margeMm - (lignes - 1) * espaceMm) / lignes;
}

std::optional<QString> ModeleEtiquette::erreur() const
{
    if (nom.trimmed().isEmpty())
        return QStringLiteral("Donnez un nom au modèle.");
    // Has to come before the sizes are computed, which divide by these two counts. Outside
    // "planche" mode the grid is not used and so not checked.
    if (estPlanche() && (colonnes < 1 || colonnes > 10 || lignes < 1 || lignes > 30))
        return QStringLiteral("Grille invalide (1 à 10 colonnes, 1 à 30 lignes).");
    const double largeur = largeurEtiquetteMm();
    const double hauteur = hauteurEtiquetteMm();
    // Written so that a size that is no number is refused too.
    if (!(largeur >= 15 && hauteur >= 10))
        return QStringLiteral("Étiquette trop petite (minimum 15 x 10 mm).");
    // Width and height are each held to their own side of an upright sheet: a label 297 wide and
    // 210 high is refused.
    if (!(largeur <= largeurA4Mm && hauteur <= hauteurA4Mm))
        return QStringLiteral("Étiquette trop grande.");
    const bool uneInformation = afficherNom || afficherPrix || afficherCodeBarres || afficherNumero ||
                                afficherSociete || afficherFamille || afficherUnite || afficherDate;
    // A free text is enough by itself, unless it holds nothing but spaces.
    if (!uneInformation && texteLibre.trimmed().isEmpty())
        return QStringLiteral("Choisissez au moins une information à afficher.");
    return std::nullopt;
}

nlohmann::ordered_json ModeleEtiquette::toJson() const
{
    // Each key must be spelled as in fromJson: one that differs would be read as absent and
    // quietly give the default. The inner pairs all begin with a text, which is what makes the
    // library build an object rather than an array.
    return Json{
        {"id", id.toStdString()},
        {"nom", nom.toStdString()},
        {"mode", mode.toStdString()},
        {"largeur_mm", largeurMm},
        {"hauteur_mm", hauteurMm},
        {"colonnes", colonnes},
        {"lignes", lignes},
        {"marge_mm", margeMm},
        {"espace_mm", espaceMm},
        {"societe", afficherSociete},
        {"nom_produit", afficherNom},
        {"prix", afficherPrix},
        {"code_barres", afficherCodeBarres},
        {"numero", afficherNumero},
        {"famille", afficherFamille},
        {"unite", afficherUnite},
        {"date", afficherDate},
        {"texte_libre", texteLibre.toStdString()},
        {"taille_nom", tailleNom},
        {"taille_prix", taillePrix},
        {"alignement", alignement.toStdString()},
        {"bordure", bordure},
        {"type_code_barres", typeCodeBarres.toStdString()},
    };
}

ModeleEtiquette ModeleEtiquette::fromJson(const nlohmann::ordered_json &objet)
{
    // Without this test an array or a number would pass as a model made of defaults, since find()
    // reports every key as absent on a value that is no object.
    if (!objet.is_object())
        throw Json::type_error::create(302, "un modèle d'étiquette doit être un objet", &objet);
    // The default id is drawn at random, so an object without "id" gets a different one at each
    // reading.
    ModeleEtiquette modele;
    lire(objet, "id", modele.id);
    lire(objet, "nom", modele.nom);
    lire(objet, "mode", modele.mode);
    lire(objet, "largeur_mm", modele.largeurMm);
    lire(objet, "hauteur_mm", modele.hauteurMm);
    lire(objet, "colonnes", modele.colonnes);
    lire(objet, "lignes", modele.lignes);
    lire(objet, "marge_mm", modele.margeMm);
    lire(objet, "espace_mm", modele.espaceMm);
    lire(objet, "societe", modele.afficherSociete);
    lire(objet, "nom_produit", modele.afficherNom);
    lire(objet, "prix", modele.afficherPrix);
    lire(objet, "code_barres", modele.afficherCodeBarres);
    lire(objet, "numero", modele.afficherNumero);
    lire(objet, "famille", modele.afficherFamille);
    lire(objet, "unite", modele.afficherUnite);
    lire(objet, "date", modele.afficherDate);
    lire(objet, "texte_libre", modele.texteLibre);
    lire(objet, "taille_nom", modele.tailleNom);
    lire(objet, "taille_prix", modele.taillePrix);
    lire(objet, "alignement", modele.alignement);
    lire(objet, "bordure", modele.bordure);
    lire(objet, "type_code_barres", modele.typeCodeBarres);
    return modele;
}

const std::vector<ModeleEtiquette> &ModeleEtiquette::predefinis()
{
    // Built at the first call, then shared by all callers as a constant; copy it to change it.
    static const std::vector<ModeleEtiquette> modeles = [] {
        ModeleEtiquette a4 = predefini(QStringLiteral("predef-a4"), QStringLiteral("Planche A4 3 x 8"), 50, 30, false,
                                       true, 9, 16);
        // The mode makes the 50 x 30 given above irrelevant to the label size, which now follows
        // from the default grid of 3 by 8.
        a4.mode = QStringLiteral("planche");
        a4.margeMm = 6;
        a4.bordure = true;
        return std::vector<ModeleEtiquette>{
            predefini(QStringLiteral("predef-rayon"), QStringLiteral("Rayon 50 x 30 mm"), 50, 30, false, true, 9, 16),
            predefini(QStringLiteral("predef-petite"), QStringLiteral("Petite 40 x 25 mm (prix + code)"), 40, 25, false,
                      false, 8, 14),
            predefini(QStringLiteral("predef-rouleau58"), QStringLiteral("Rouleau 58 x 40 mm"), 58, 40, true, true, 10,
                      20),
            a4,
        };
    }();
    return modeles;
}

QString ModeleEtiquette::nouvelId()
{
    // Made of hexadecimal digits and hyphens, it can't begin with "predef-", so estPredefini() is
    // false for a generated id.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
