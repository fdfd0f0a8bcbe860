/*
 * Keeps a layout's items in a vector and gives QLayout its access to them. An index outside the
 * list answers null, which is how Qt's loops over a layout find its end.
 */
#include "socle/widgets/disposition_elements.h"

DispositionElements::DispositionElements(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

DispositionElements::~DispositionElements()
{
    // Deletes the items only: the widget behind an item belongs to its parent widget.
    for (QLayoutItem *element : _elements)
        delete element;
}

void DispositionElements::addItem(QLayoutItem *item)
{
    _elements.push_back(item);
}

int DispositionElements::count() const
{
    return int(_elements.size());
}

QLayoutItem *DispositionElements::itemAt(int index) const
{
    return index >= 0 && index < count() ? _elements[std::size_t(index)] : nullptr;
}

QLayoutItem *DispositionElements::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // Ownership of the item passes to the caller.
    QLayoutItem *element = _elements[std::size_t(index)];
    _elements.erase(_elements.begin() + index);
    return element;
}
