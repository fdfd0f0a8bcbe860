/*
 * Checks how a document's file name is cleaned and how its bytes reach the private folder.
 * nettoyerNomFichier repairs a name by replacing what it does not keep, while ecrireFichierPrive
 * refuses a bad name with a PdfException and otherwise returns the path it wrote, which the test
 * reads back.
 */
#include "documents/fichier_prive.h"
#include "documents/pdf_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

namespace {

TEST(NettoyerNomFichier, ne_garde_que_lettres_chiffres_tiret_et_souligne)
{
    const struct
    {
        // A run of characters outside the kept set becomes a single hyphen: in "C:\Windows" the
        // colon and the backslash together give "C-Windows".
        const char *donne;
        const char *attendu;
    } cas[] = {
        {"FAC/2025/001", "FAC-2025-001"},
        {"..\\x", "-x"},
        {"../../etc/passwd", "-etc-passwd"},
        {"C:\\Windows\\system32", "C-Windows-system32"},
        {"BC-12_b", "BC-12_b"},
        {"Reçu n°7", "Re-u-n-7"},
        {"a\nb\tc d", "a-b-c-d"},
        {"..", "-"},
        {"", ""},
    };
    for (const auto &c : cas)
        EXPECT_EQ(nettoyerNomFichier(QString::fromUtf8(c.donne)), QString::fromUtf8(c.attendu)) << c.donne;
}

TEST(EcrireFichierPrive, ecrit_dans_le_dossier_prive_lisible_par_son_seul_proprietaire)
{
    const QString chemin = ecrireFichierPrive(QStringLiteral("facture-FAC-2025-001.pdf"), "%PDF");
    EXPECT_EQ(QFileInfo(chemin).absolutePath(), QDir(dossierPrive()).absolutePath());
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), QByteArray("%PDF"));
    const auto droits = QFileInfo(dossierPrive()).permissions();
    EXPECT_FALSE(droits & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

TEST(EcrireFichierPrive, refuse_un_nom_qui_sortirait_du_dossier)
{
    // Each name holds a separator or a space, or lacks a base name (".pdf") or an extension ("x").
    // None is cleaned into an acceptable one.
    for (const char *nom : {"../x.pdf", "..\\x.pdf", "/tmp/x.pdf", "sous/x.pdf", ".pdf", "x", "x.pdf/", "a b.pdf"}) {
        try {
            ecrireFichierPrive(QString::fromUtf8(nom), "x");
            ADD_FAILURE() << nom << " was accepted";
        } catch (const PdfException &erreur) {
            EXPECT_EQ(erreur.code(), QStringLiteral("nom_fichier_invalide")) << nom;
        }
    }
    EXPECT_FALSE(QFile::exists(QDir(dossierPrive()).filePath(QStringLiteral("../x.pdf"))));
}

} // namespace
