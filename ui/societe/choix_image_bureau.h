#pragma once

#include "ui/societe/choix_image.h"

#include <QPointer>
#include <QWidget>

// The desktop's file dialog. A desktop has no camera chooser: a photo is a
// file too, picked from the same dialog.
class ChoixImageBureau : public ChoixImage
{
public:
    explicit ChoixImageBureau(QWidget *parent);

    std::optional<QByteArray> choisir(Source source) override;

private:
    QPointer<QWidget> _parent;
};
