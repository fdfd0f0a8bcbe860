#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class AppDatabase;
class QVBoxLayout;
class RequeteSurveillee;
struct EtatFneVente;

// A sale's e-invoice certification under its receipt, kept current while
// shown: certified with its reference (and its credit note), a request
// waiting to be sent, not certified yet, or the last refusal. Nothing for a
// sale never certified nor refused when the company has no certification
// set up. Built inside its page, whose layout it shows or hides itself in.
class BlocFneTicket : public QWidget
{
public:
    BlocFneTicket(AppDatabase &db, QString venteUuid, QWidget *parent);
    ~BlocFneTicket() override;

private:
    void _afficher(const EtatFneVente &etat);

    AppDatabase &_db;
    QString _venteUuid;
    QVBoxLayout *_disposition;
    QWidget *_boite = nullptr;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
