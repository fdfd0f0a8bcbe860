#pragma once

#include "data/tables/depenses.h"
#include "ui/listes/page_liste.h"

#include <QDate>
#include <QHash>

class QLabel;
class QLineEdit;

// The expenses of one month, the latest day first, with their total, found
// by category or amount; live from the local tables. A long press (or the
// context menu) deletes one; the floating button opens the form.
class DepensesPage : public PageListe
{
public:
    explicit DepensesPage(SessionController &session, QWidget *parent = nullptr);

    // "Mars 2024".
    static QString nomMois(const QDate &mois);

private:
    QWidget *_barreMois();
    void _changerMois(int decalage);
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);
    QWidget *_ligne(const DepenseLocale &depense, const QHash<QString, QString> &libelles, bool enAttente);
    QCoro::Task<> _supprimer(QString uuid);

    SessionController &_session;
    QDate _mois;
    QLabel *_nomMois = nullptr;
    QLabel *_total = nullptr;
    QLineEdit *_recherche;
    std::vector<DepenseLocale> _depenses;
    std::vector<TypeDepenseLocal> _types;
};
