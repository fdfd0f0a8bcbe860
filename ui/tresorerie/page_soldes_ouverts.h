#pragma once

#include "domain/format_fr.h"
#include "domain/monnaie.h"
#include "tresorerie/soldes_ouverts.h"
#include "ui/listes/page_liste.h"
#include "ui/tresorerie/feuille_paiement.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <vector>

// What remains due on one record, and how to pay it.
struct DuAffiche
{
    QString uuid;
    QString titre;
    QString sousTitre;
    qint64 resteMineur = 0;
    std::function<void()> payer;
};

// One customer's or supplier's records still due.
struct GroupeAffiche
{
    QString cle;
    QString titre;
    QString sousTitre;
    qint64 resteMineur = 0;
    std::vector<DuAffiche> lignes;
};

// The receivables and debts pages: the total still due, then one folded
// group per customer or supplier, each record with its pay button, or the
// waiting badge while an operation on it is unsent. The groups opened stay
// open when the lines are built again.
class PageSoldesOuverts : public PageListe
{
protected:
    PageSoldesOuverts(SessionController &session, const QString &nom, const QString &titre, const QString &texteVide,
                      QWidget *parent);

    // One group a customer or supplier, titled with its name from noms
    // (inconnu when it has none) and its count of records, "1 vente à
    // crédit", "2 ventes à crédit"; ligne(record, name) gives each record's line.
    template<class L, class Ligne>
    static std::vector<GroupeAffiche> groupes(const SoldesOuverts<L> &soldes, const QHash<QString, QString> &noms,
                                              const QString &inconnu, const QString &singulier, const QString &pluriel,
                                              Ligne ligne)
    {
        std::vector<GroupeAffiche> faits;
        for (const GroupeOuvert<L> &g : soldes.groupes) {
            const QString nom = noms.value(g.tiersUuid);
            GroupeAffiche groupe{.cle = g.tiersUuid,
                                 .titre = noms.contains(g.tiersUuid) ? nom : inconnu,
                                 .sousTitre = FormatFr::nombre(qint64(g.lignes.size()), singulier, pluriel),
                                 .resteMineur = g.resteMineur,
                                 .lignes = {}};
            for (const L &l : g.lignes)
                groupe.lignes.push_back(ligne(l, nom));
            faits.push_back(std::move(groupe));
        }
        return faits;
    }

    // The pay button's action: the payment sheet titled titre for reste.
    std::function<void()> payer(ActionPaiement action, qint64 reste, const QString &sousTitre, const QString &titre);

    // No line at all without a group. _monnaie: read by the page first.
    std::vector<QWidget *> lignesSoldes(const QString &libelleTotal, qint64 totalMineur, bool totalVert,
                                        const std::vector<GroupeAffiche> &groupes, const QSet<QString> &enAttente);

    SessionController &_session;
    Monnaie _monnaie = Monnaie::parDefaut();

private:
    QWidget *_groupe(const GroupeAffiche &groupe, const QSet<QString> &enAttente);

    QSet<QString> _ouverts;
};
