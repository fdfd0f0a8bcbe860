// A till that does nothing but sell, for the tests that kill it at random
// moments: each sale puts the three products "p-1", "p-2" and "p-3" in the
// basket, pays 1000 by card and the rest in cash, and is validated. It sells
// that many times, or without end for 0, on a clock stopped at the given
// moment, writes "pret" once its till session is read and "vendue <uuid>"
// once each sale's validation returned. ORVANTIS_PANNE cuts its power.

#include "caisse/caisse_service.h"
#include "data/ouverture_base.h"
#include "tests/support/panne_courant.h"

#include <QCoreApplication>
#include <QUuid>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

void vendre(const QStringList &arguments)
{
    const QDateTime moment = QDateTime::fromString(arguments.at(3), Qt::ISODate);
    const auto horloge = [moment] { return moment; };
    const auto base = ouvrirBaseChiffree(arguments.at(1), arguments.at(2), horloge);
    CaisseService caisse(*base, QStringLiteral("AB12"), horloge,
                         [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); });
    if (!caisse.sessionOuverte())
        throw std::runtime_error("aucune session de caisse ouverte");
    std::printf("pret\n");
    std::fflush(stdout);

    const int nombre = arguments.at(4).toInt();
    for (int i = 0; nombre == 0 || i < nombre; ++i) {
        for (const char *produit : {"p-1", "p-2", "p-3"})
            caisse.ajouterAuPanier(QString::fromUtf8(produit));
        // Cash well beyond the total: a basket that grew before a kill is
        // paid all the same. A card reference names one payment, across runs too.
        const VenteLocale vente = caisse.validerVente(
            {{QStringLiteral("carte"), 1000, QUuid::createUuid().toString(QUuid::WithoutBraces)},
             {QStringLiteral("especes"), 100000000}});
        std::printf("vendue %s\n", qPrintable(vente.uuid()));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    installerPanneCourant();
    QCoreApplication application(argc, argv);
    if (application.arguments().size() != 5) {
        std::fprintf(stderr, "usage : enfant_caisse <fichier> <cle> <moment ISO> <nombre de ventes, 0 sans fin>\n");
        return 2;
    }
    try {
        vendre(application.arguments());
    } catch (const std::exception &erreur) {
        std::fprintf(stderr, "echec : %s\n", erreur.what());
        return 1;
    }
    return 0;
}
