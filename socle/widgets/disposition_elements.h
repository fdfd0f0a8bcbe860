#pragma once

#include <QLayout>

#include <vector>

// The item list a hand-placed layout keeps: owned, in insertion order. The
// layout itself only says how big it is and where each item goes.
class DispositionElements : public QLayout
{
public:
    explicit DispositionElements(QWidget *parent);
    ~DispositionElements() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

protected:
    std::vector<QLayoutItem *> _elements;
};
