#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QToolButton>

#include <exception>
#include <functional>

struct DocumentSimple;

// What a print or a share that failed shows on its red bar: "Action
// impossible : " and the error's own text.
QString texteActionImpossible(const std::exception_ptr &erreur);

// A print or a share started from a click and never awaited: nothing may
// leave it, so a failure shows on fenetre's red bar (texteActionImpossible).
QCoro::Task<> lancerSortie(QPointer<QWidget> fenetre, std::function<QCoro::Task<>()> action);

// The title-bar button of a page showing one printable record: "Partager
// (PDF)" or "Imprimer" the document that construire builds at that moment.
class MenuDocument : public QToolButton
{
    Q_OBJECT

public:
    using Construire = std::function<DocumentSimple()>;

    explicit MenuDocument(Construire construire, QWidget *parent = nullptr);

    // "partager" or "imprimer"; any failure shows "Action impossible : " and
    // the error's text on a red bar.
    void _faire(const QString &action);

private:
    Construire _construire;
};
