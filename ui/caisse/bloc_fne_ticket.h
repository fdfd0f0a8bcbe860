#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QVBoxLayout;
class RequeteSurveillee;
class SessionController;
struct EtatFneVente;

// A sale's e-invoice certification under its receipt, kept current while
// shown: certified with its reference (and its credit note), a request
// waiting to be sent, not certified yet, or the last refusal; with the
// certification request, or the credit note of a certified sale, for those
// who may. Nothing for a sale never certified nor refused when the company
// has no certification set up. Built inside its page, whose layout it shows
// or hides itself in.
class BlocFneTicket : public QWidget
{
public:
    BlocFneTicket(SessionController &session, QString venteUuid, bool venteValide, QWidget *parent);
    ~BlocFneTicket() override;

private:
    struct Contexte
    {
        bool configure = false;
        bool peutCertifier = false;
        bool peutAvoir = false;
    };

    void _afficher(const EtatFneVente &etat);
    QWidget *_actions(const EtatFneVente &etat);
    void _certifier();
    void _emettreAvoir();

    SessionController &_session;
    QString _venteUuid;
    bool _venteValide;
    Contexte _contexte;
    QVBoxLayout *_disposition;
    QWidget *_boite = nullptr;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
