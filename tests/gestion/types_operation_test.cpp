/*
 * Checks the operation types from both ends: the compiled constants against their texts, and the
 * CMake script that generates a header from a text list. The script runs as a separate process on
 * lists written to a temporary folder, and is judged by its exit code, its error output and the
 * header it leaves.
 */
#include "gestion/types_operation.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(TypesOperation, chaqueConstanteTientLeTexteQueLeServeurLit)
{
    // Dots become underscores in the constant's name and underscores stay, so
    // notification.tout_lire gives notification_tout_lire.
    const std::pair<TypeOperation, const char *> cas[] = {
        {types_operation::vente_creer, "vente.creer"},
        {types_operation::session_regularisation_demander, "session.regularisation.demander"},
        {types_operation::resto_avoir_creer, "resto.avoir.creer"},
        {types_operation::paiement_client_creer, "paiement_client.creer"},
        {types_operation::notification_tout_lire, "notification.tout_lire"},
    };
    for (const auto &[constante, texte] : cas) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(QString(constante), QString::fromLatin1(texte));
        EXPECT_EQ(TypeOperation::lire(QString::fromLatin1(texte)), constante);
    }
    // The text is matched exactly: a misspelling, the constant's own name, a capital letter and an
    // empty text all give nullopt.
    for (const char16_t *inconnu : {u"vente.crer", u"vente_creer", u"Vente.creer", u""})
        EXPECT_EQ(TypeOperation::lire(inconnu), std::nullopt);
}

TEST(TypesOperation, uneListeQuiNeDonnePasDeNomsEstRefusee)
{
    struct Cas
    {
        const char *nom;
        const char *liste;
        const char *message;
    };
    // In the last case a_b.c and a.b_c are different types, yet both give the name a_b_c, so the
    // second is refused.
    const Cas cas[] = {
        {"type sans point", "vente\n", "type d'opération invalide « vente »"},
        {"majuscule", "Vente.creer\n", "type d'opération invalide « Vente.creer »"},
        {"tiret", "a.mot-passe\n", "type d'opération invalide « a.mot-passe »"},
        {"partie vide", "a..b\n", "type d'opération invalide « a..b »"},
        {"même nom", "a_b.c\n# deux fois le même nom\na.b_c\n", "« a.b_c » donne un nom déjà pris, a_b_c"},
    };
    QTemporaryDir dossier;
    const QString liste = dossier.filePath(QStringLiteral("types_operation.txt"));
    // Nothing here creates the sortie folder, so the successful run also shows that the generator
    // makes it.
    const QString entete = dossier.filePath(QStringLiteral("sortie/types_operation.h"));
    const auto generer = [&](const char *contenu) {
        QFile fichier(liste);
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(contenu);
        // Closed before the process starts, so that the buffered text is on disk when CMake reads
        // the list.
        fichier.close();
        QProcess cmake;
        cmake.start(QStringLiteral(CMAKE_COMMANDE), {QStringLiteral("-DLISTE=") + liste, QStringLiteral("-DENTETE=") + entete,
                                                     QStringLiteral("-P"), QStringLiteral(GENERATEUR_TYPES_OPERATION)});
        EXPECT_TRUE(cmake.waitForFinished());
        // CMake wraps long messages over several lines; simplified brings them back to single
        // spaces so that a message can be found whole.
        return std::pair(cmake.exitCode(), QString::fromUtf8(cmake.readAllStandardError()).simplified().toStdString());
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto [code, erreurs] = generer(c.liste);
        EXPECT_NE(code, 0);
        EXPECT_THAT(erreurs, testing::HasSubstr(c.message));
        EXPECT_FALSE(QFile::exists(entete));
    }
    // The valid list comes last, because a header left by an earlier success would defeat the
    // absence checks above.
    const auto [code, erreurs] = generer("# un commentaire\n\nvente.creer\nsession.regularisation.demander # en fin de ligne\n");
    ASSERT_EQ(code, 0) << erreurs;
    QFile ecrit(entete);
    ASSERT_TRUE(ecrit.open(QIODevice::ReadOnly));
    const std::string texte = ecrit.readAll().toStdString();
    // The number is the length of the text: vente.creer has 5 + 1 + 5 = 11 characters.
    EXPECT_THAT(texte, testing::HasSubstr(R"(vente_creer{QLatin1String("vente.creer", 11)})"));
    EXPECT_THAT(texte, testing::HasSubstr(
                           R"(session_regularisation_demander{QLatin1String("session.regularisation.demander", 31)})"));
}
