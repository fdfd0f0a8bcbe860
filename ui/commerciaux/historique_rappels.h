#pragma once

#include "data/tables/documents.h"

#include <QWidget>

#include <memory>
#include <vector>

class QToolButton;
class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// The reminders sent about one document, newest first, in a section that
// folds; nothing at all while there is none.
class HistoriqueRappels : public QWidget
{
public:
    HistoriqueRappels(SessionController &session, const QString &documentUuid, QWidget *parent = nullptr);
    ~HistoriqueRappels() override;

private:
    void _afficher(const std::vector<RappelClientLocal> &rappels);

    QToolButton *_entete;
    QWidget *_corps;
    QVBoxLayout *_lignes;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
