#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QWidget>

#include <QCoro/QCoroTask>

// A label PDF shown page by page as it will print on format, with its print
// and share actions on those same bytes.
class ApercuEtiquettesPage : public QWidget
{
public:
    ApercuEtiquettesPage(QByteArray octets, QPageLayout format, QWidget *parent = nullptr);

private:
    QCoro::Task<> _imprimer();
    QCoro::Task<> _partager();

    QByteArray _octets;
    QPageLayout _format;
};
