#pragma once

#include "domain/monnaie.h"
#include "ui/listes/page_liste.h"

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

    // No line at all without a group. _monnaie: read by the page first.
    std::vector<QWidget *> lignesSoldes(const QString &libelleTotal, qint64 totalMineur, bool totalVert,
                                        const std::vector<GroupeAffiche> &groupes, const QSet<QString> &enAttente);

    SessionController &_session;
    Monnaie _monnaie = Monnaie::parDefaut();

private:
    QWidget *_groupe(const GroupeAffiche &groupe, const QSet<QString> &enAttente);

    QSet<QString> _ouverts;
};
