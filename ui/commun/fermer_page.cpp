/*
 * Goes back only when the page's direct parent is a Navigateur with that page on top.
 */
#include "ui/commun/fermer_page.h"

#include "socle/widgets/navigateur.h"

void fermerPage(QWidget *page)
{
    auto *pile = qobject_cast<Navigateur *>(page->parentWidget());
    if (pile && pile->sommet() == page)
        pile->retour();
}
