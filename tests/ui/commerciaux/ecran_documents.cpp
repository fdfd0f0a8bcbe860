/*
 * Gives the document page tests a session with chosen rights, ways to put documents in the local
 * database, and lookups by object name in the page on top. Rights are settled in the constructor,
 * before a test opens its page. Rows can be written raw or created through the service, while the
 * lookups read what is on screen when they are called.
 */
#include "tests/ui/commerciaux/ecran_documents.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/commerciaux/documents_de.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

const QStringList EcranDocuments::tousLesDroits = {droits::devis_view, droits::devis_create,
                                                   droits::devis_edit, droits::devis_delete};

EcranDocuments::EcranDocuments(const QStringList &droits)
{
    // Rights already in the table go first; a leftover one would defeat the tests that run without
    // it.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
    baseEnXof();
}

DocumentsService &EcranDocuments::service()
{
    return documentsDe(banc.controleur());
}

void EcranDocuments::document(const char *uuid, const char *type, const char *statut, DocumentsLocauxCompanion autres,
                              const char *date)
{
    // Nothing is computed or checked on the way, so a test can store a state the service might not
    // produce, such as an unreadable date.
    db().inserer(db().documentsLocaux(),
                 DocumentsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(type),
                                                  QString::fromUtf8(date), QString::fromUtf8(statut), std::move(autres)));
}

QString EcranDocuments::creer(const QString &type, const std::vector<LigneSaisie> &lignes, const QString &client)
{
    return service().creer(type, std::nullopt, client, QString(), QString(), QString(), QString(), std::nullopt,
                           lignes);
}

DocumentLocal EcranDocuments::lire(const QString &uuid)
{
    const std::optional<DocumentLocal> document = service().document(uuid);
    EXPECT_TRUE(document.has_value());
    return *document;
}

QString EcranDocuments::texteDe(const char *nom) const
{
    const auto *label = sommet()->findChild<QLabel *>(QString::fromUtf8(nom));
    // The marker tells a missing label from one that is there but empty.
    return label ? label->text() : QStringLiteral("<absent>");
}

QStringList EcranDocuments::boutons() const
{
    QStringList noms;
    const auto *actions = sommet()->findChild<QWidget *>(QStringLiteral("actions"));
    if (!actions)
        return noms;
    for (const QPushButton *bouton : actions->findChildren<QPushButton *>())
        noms.append(bouton->objectName());
    return noms;
}

QPushButton *EcranDocuments::bouton(const char *nom) const
{
    return sommet()->findChild<QPushButton *>(QLatin1StringView(nom));
}

void EcranDocuments::cliquerBouton(const char *nom)
{
    QPushButton *trouve = bouton(nom);
    // A fatal assertion needs a void function and leaves only this one: the calling test goes on.
    ASSERT_NE(trouve, nullptr) << nom;
    cliquer(trouve);
}
