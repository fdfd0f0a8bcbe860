#include "tools/generateur_tables/emission.h"
#include "tools/generateur_tables/emission_valeurs.h"
#include "tools/generateur_tables/litteraux.h"

#include <sstream>

namespace {

std::string typeCpp(Type type)
{
    switch (type) {
    case Type::texte:
        return "QString";
    case Type::entier:
        return "qint64";
    case Type::booleen:
        return "bool";
    case Type::reel:
        return "double";
    case Type::dateHeure:
        return "QDateTime";
    }
    return {};
}

std::string typeColonne(Type type)
{
    switch (type) {
    case Type::texte:
        return "TypeColonne::texte";
    case Type::entier:
        return "TypeColonne::entier";
    case Type::booleen:
        return "TypeColonne::booleen";
    case Type::reel:
        return "TypeColonne::reel";
    case Type::dateHeure:
        return "TypeColonne::dateHeure";
    }
    return {};
}

// The field's C++ type in the row: nullable columns are optional.
std::string typeChamp(const ColonneDeclaree &c)
{
    return c.nullable ? "std::optional<" + typeCpp(c.type) + ">" : typeCpp(c.type);
}

// Nullable fields start null, so that a row built with designated
// initialisers may leave them out; every other field must be given, and the
// compiler's missing-initialiser warning says so.
std::string initialisation(const ColonneDeclaree &c)
{
    return c.nullable ? "{}" : "";
}

// The insert form's required columns, as parameters ("QString uuid, qint64
// prixMineur") or as the arguments that pass them on.
std::string requis(const TableDeclaree &t, bool parametres)
{
    std::string liste;
    for (const auto &c : t.colonnes) {
        if (!c.requisInsertion())
            continue;
        liste += liste.empty() ? "" : ", ";
        liste += parametres ? typeCpp(c.type) + " " + c.champ : "std::move(" + c.champ + ")";
    }
    return liste;
}

// The list followed by a comma, ready for one more item.
std::string suivi(const std::string &liste)
{
    return liste.empty() ? liste : liste + ", ";
}

std::string companion(const TableDeclaree &t)
{
    return t.pluriel + "Companion";
}

std::string classeTable(const TableDeclaree &t)
{
    return t.pluriel + "Table";
}

// The key as the lookup takes it: texts and date-times by reference.
std::string parametreCle(const TableDeclaree &t)
{
    const ColonneDeclaree &cle = t.colonnes[size_t(t.indiceCle())];
    const bool reference = cle.type == Type::texte || cle.type == Type::dateHeure;
    return (reference ? "const " + typeCpp(cle.type) + " &" : typeCpp(cle.type) + " ") + cle.champ;
}

void emettreEnteteRecherche(std::ostream &h, const TableDeclaree &t)
{
    h << "\n    // The row of this key in the table's database, or none.\n";
    h << "    std::optional<" << t.ligne << "> trouver(" << parametreCle(t) << ") const;\n";
}

void emettreRecherche(std::ostream &s, const TableDeclaree &t)
{
    const std::string &cle = t.colonnes[size_t(t.indiceCle())].champ;
    s << "std::optional<" << t.ligne << "> " << classeTable(t) << "::trouver(" << parametreCle(t) << ") const\n{\n";
    s << "    return baseDeDonnees().premier(*this, {.condition = this->" << cle << "().egal(" << cle << ")});\n}\n\n";
}

void emettreEnteteTable(std::ostream &h, const TableDeclaree &t)
{
    h << "class " << t.ligne << "\n{\npublic:\n    struct Champs\n    {\n";
    for (const auto &c : t.colonnes)
        h << "        " << typeChamp(c) << " " << c.champ << initialisation(c) << ";\n";
    h << "\n        bool operator==(const Champs &) const = default;\n    };\n\n";
    h << "    explicit " << t.ligne << "(Champs champs) : _champs(std::move(champs)) {}\n\n";
    for (const auto &c : t.colonnes) {
        const bool scalaire = !c.nullable && c.type != Type::texte && c.type != Type::dateHeure;
        h << "    " << (scalaire ? typeChamp(c) + " " : "const " + typeChamp(c) + " &") << c.champ
          << "() const { return _champs." << c.champ << "; }\n";
    }
    h << "    const Champs &champs() const { return _champs; }\n\n";
    h << "    // Every NOT NULL value, and each nullable one that is not null.\n";
    h << "    Colonnes toColumns() const;\n";
    h << "    nlohmann::ordered_json toJson() const;\n";
    if (t.avecFromJson)
        h << "    static " << t.ligne << " fromJson(const nlohmann::ordered_json &json);\n";
    h << "    QString toString() const;\n";
    h << "    size_t hash() const;\n";
    h << "    bool operator==(const " << t.ligne << " &autre) const { return _champs == autre._champs; }\n\n";
    h << "private:\n    Champs _champs;\n};\n\n";
    h << "inline size_t qHash(const " << t.ligne << " &ligne, size_t graine = 0)\n{\n    return combinerHash(graine, ligne.hash());\n}\n\n";

    if (t.avecCompanion) {
        h << "struct " << companion(t) << "\n{\n";
        for (const auto &c : t.colonnes)
            h << "    Valeur<" << typeCpp(c.type) << "> " << c.champ << "{};\n";
        h << "    Valeur<qint64> rowid{};\n\n";
        if (t.avecInsert) {
            // Two overloads: a default argument of the class's own type is not
            // allowed while its member initialisers are still being parsed.
            h << "    static " << companion(t) << " insert(" << suivi(requis(t, true)) << companion(t)
              << " autres);\n";
            h << "    static " << companion(t) << " insert(" << requis(t, true) << ");\n";
        }
        h << "    // The present values, present nulls included; never rowid.\n";
        h << "    Colonnes toColumns() const;\n";
        h << "    QString toString() const;\n};\n\n";
    }

    h << "class " << classeTable(t) << " : public Table\n{\npublic:\n";
    h << "    using Ligne = " << t.ligne << ";\n";
    if (t.avecCompanion)
        h << "    using Companion = " << companion(t) << ";\n";
    h << "\n    explicit " << classeTable(t) << "(BaseDeDonnees &base, std::optional<QString> alias = std::nullopt);\n\n";
    h << "    static const DescriptionTable &declaration();\n";
    h << "    static const std::vector<DescriptionIndex> &indexDeclares();\n\n";
    for (size_t i = 0; i < t.colonnes.size(); ++i) {
        const auto &c = t.colonnes[i];
        h << "    ColonneDe<" << typeCpp(c.type) << "> " << c.champ << "() const { return ColonneDe<"
          << typeCpp(c.type) << ">(colonne(" << i << ")); }\n";
    }
    h << "\n    " << t.ligne
      << " map(const LigneResultat &ligne, const std::optional<QString> &tablePrefix = std::nullopt) const;\n";
    h << "    // Reads a row of a result whose positions were looked up once for all its rows.\n";
    h << "    " << t.ligne << " map(const LigneResultat &ligne, const PositionsColonnes &positions) const;\n";
    h << "    " << classeTable(t) << " createAlias(const QString &alias) const;\n";
    emettreEnteteRecherche(h, t);
    h << "};\n\n";
}

void emettreDeclaration(std::ostream &s, const TableDeclaree &t)
{
    s << "const DescriptionTable &" << classeTable(t) << "::declaration()\n{\n";
    s << "    static const DescriptionTable description{\n        " << qs(t.nomSql) << ",\n        {\n";
    for (const auto &c : t.colonnes) {
        s << "            {.nomSql = " << qs(c.nomSql) << ", .champ = " << qs(c.champ)
          << ", .type = " << typeColonne(c.type) << ", .nullable = " << (c.nullable ? "true" : "false")
          << ", .defaut = " << (c.defautSql ? qs(*c.defautSql) : "std::nullopt")
          << ", .contrainte = " << (c.contrainte().empty() ? "QString()" : qs(c.contrainte()))
          << ", .autoIncrement = " << (c.autoIncrement ? "true" : "false") << "},\n";
    }
    s << "        },\n        " << t.indiceCle() << ",\n    };\n    return description;\n}\n\n";

    s << "const std::vector<DescriptionIndex> &" << classeTable(t) << "::indexDeclares()\n{\n";
    s << "    static const std::vector<DescriptionIndex> index{\n";
    for (const auto &i : t.index) {
        s << "        {" << qs(i.nom) << ", " << qs(t.nomSql) << ", {";
        for (size_t k = 0; k < i.colonnes.size(); ++k)
            s << (k ? ", " : "") << qs(i.colonnes[k]);
        s << "}},\n";
    }
    s << "    };\n    return index;\n}\n\n";
}

void emettreLigne(std::ostream &s, const TableDeclaree &t)
{
    s << "Colonnes " << t.ligne << "::toColumns() const\n{\n    Colonnes colonnes(" << t.colonnes.size() << ");\n";
    for (size_t i = 0; i < t.colonnes.size(); ++i) {
        const auto &c = t.colonnes[i];
        if (c.nullable)
            s << "    if (_champs." << c.champ << ")\n        colonnes.ajouter(" << i << ", " << qs(c.nomSql)
              << ", TypeChamp<" << typeCpp(c.type) << ">::versSql(*_champs." << c.champ << "));\n";
        else
            s << "    colonnes.ajouter(" << i << ", " << qs(c.nomSql) << ", TypeChamp<" << typeCpp(c.type)
              << ">::versSql(_champs." << c.champ << "));\n";
    }
    s << "    return colonnes;\n}\n\n";

    s << "nlohmann::ordered_json " << t.ligne << "::toJson() const\n{\n";
    // The names are distinct: appended without the object's lookup, which
    // costs most of an undo snapshot of thousands of rows.
    s << "    nlohmann::ordered_json json = nlohmann::ordered_json::object();\n";
    s << "    auto &membres = json.get_ref<nlohmann::ordered_json::object_t &>();\n";
    s << "    membres.reserve(" << t.colonnes.size() << ");\n";
    for (const auto &c : t.colonnes)
        s << "    membres.emplace_back(\"" << c.champ << "\", TypeChamp<" << typeChamp(c) << ">::versJson(_champs."
          << c.champ << "));\n";
    s << "    return json;\n}\n\n";

    if (t.avecFromJson) {
        s << t.ligne << " " << t.ligne << "::fromJson(const nlohmann::ordered_json &json)\n{\n";
        s << "    verifierObjetJson(json, \"" << t.ligne << "\");\n    Champs champs{};\n";
        for (const auto &c : t.colonnes)
            s << "    champs." << c.champ << " = lireChampJson<" << typeChamp(c) << ">(json, \"" << c.champ
              << "\");\n";
        s << "    return " << t.ligne << "(std::move(champs));\n}\n\n";
    }

    s << "QString " << t.ligne << "::toString() const\n{\n    return " << qs(t.ligne + "(");
    for (size_t i = 0; i < t.colonnes.size(); ++i) {
        const auto &c = t.colonnes[i];
        s << "\n        + " << qs((i ? ", " : "") + c.champ + ": ") << " + TypeChamp<" << typeChamp(c)
          << ">::texte(_champs." << c.champ << ")";
    }
    s << "\n        + QLatin1Char(')');\n}\n\n";

    s << "size_t " << t.ligne << "::hash() const\n{\n    size_t h = 0;\n";
    for (const auto &c : t.colonnes)
        s << "    h = combinerHash(h, hacherChamp(_champs." << c.champ << "));\n";
    s << "    return h;\n}\n\n";
}

void emettreCompanion(std::ostream &s, const TableDeclaree &t)
{
    const std::string nom = companion(t);
    if (t.avecInsert) {
        s << nom << " " << nom << "::insert(" << suivi(requis(t, true)) << nom << " autres)\n{\n";
        for (const auto &c : t.colonnes) {
            if (c.requisInsertion())
                s << "    autres." << c.champ << " = std::move(" << c.champ << ");\n";
        }
        s << "    return autres;\n}\n\n";
        s << nom << " " << nom << "::insert(" << requis(t, true) << ")\n{\n    return insert("
          << suivi(requis(t, false)) << nom << "{});\n}\n\n";
    }

    s << "Colonnes " << nom << "::toColumns() const\n{\n    Colonnes colonnes(" << t.colonnes.size() << ");\n";
    for (size_t i = 0; i < t.colonnes.size(); ++i) {
        const auto &c = t.colonnes[i];
        s << "    if (auto valeur = this->" << c.champ << ".versColonne())\n        colonnes.ajouter(" << i << ", "
          << qs(c.nomSql) << ", std::move(*valeur));\n";
    }
    s << "    return colonnes;\n}\n\n";

    s << "QString " << nom << "::toString() const\n{\n    return " << qs(nom + "(");
    for (size_t i = 0; i < t.colonnes.size(); ++i) {
        const auto &c = t.colonnes[i];
        s << "\n        + " << qs((i ? ", " : "") + c.champ + ": ") << " + " << c.champ << ".texte()";
    }
    s << "\n        + " << qs(", rowid: ") << " + rowid.texte() + QLatin1Char(')');\n}\n\n";
}

void emettreTable(std::ostream &s, const TableDeclaree &t)
{
    const std::string classe = classeTable(t);
    s << classe << "::" << classe
      << "(BaseDeDonnees &base, std::optional<QString> alias)\n    : Table(base, declaration(), std::move(alias))\n{\n}\n\n";

    s << t.ligne << " " << classe << "::map(const LigneResultat &ligne, const std::optional<QString> &tablePrefix) const\n{\n";
    s << "    return map(ligne, PositionsColonnes(declaration(), ligne.etiquettes(), tablePrefix));\n}\n\n";

    s << t.ligne << " " << classe << "::map(const LigneResultat &ligne, const PositionsColonnes &positions) const\n{\n";
    s << "    " << t.ligne << "::Champs champs{};\n";
    for (size_t i = 0; i < t.colonnes.size(); ++i) {
        const auto &c = t.colonnes[i];
        s << "    champs." << c.champ << " = " << (c.nullable ? "lireNullable<" : "lireNonNul<") << typeCpp(c.type)
          << ">(positions.valeur(ligne, " << i << "), positions.etiquette(" << i << "));\n";
    }
    s << "    return " << t.ligne << "(std::move(champs));\n}\n\n";

    s << classe << " " << classe << "::createAlias(const QString &alias) const\n{\n";
    s << "    return " << classe << "(baseDeDonnees(), alias);\n}\n\n";
}

} // namespace

std::string enteteGenere(const GroupeDeclare &groupe)
{
    std::ostringstream h;
    h << "// Generated by tools/generateur_tables from " << groupe.fichier << ". Do not edit.\n";
    h << "#pragma once\n\n#include \"data/table_generee.h\"\n\nclass BaseDeDonnees;\n\n";
    for (const auto &t : groupe.tables) {
        h << enumsDeTable(t);
        emettreEnteteTable(h, t);
    }
    return h.str();
}

std::string sourceGeneree(const GroupeDeclare &groupe, const std::string &entete)
{
    std::ostringstream s;
    s << "// Generated by tools/generateur_tables from " << groupe.fichier << ". Do not edit.\n";
    s << "#include \"" << dossierInclusion(groupe.fichier) << entete << "\"\n\n";
    s << "#include \"data/base_de_donnees.h\"\n\n";
    for (const auto &t : groupe.tables) {
        emettreDeclaration(s, t);
        emettreLigne(s, t);
        if (t.avecCompanion)
            emettreCompanion(s, t);
        emettreTable(s, t);
        emettreRecherche(s, t);
    }
    return s.str();
}
