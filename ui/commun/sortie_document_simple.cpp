#include "ui/commun/sortie_document.h"

#include "documents/document_simple.h"

// Not coroutines: the document is read here, while the caller's reference
// still holds, and a PDF that cannot be built fails the call itself.

QCoro::Task<> imprimerDocument(QWidget *parent, const DocumentSimple &document)
{
    return imprimerPdf(parent, document.enPdf(), formatA4(), document.titre);
}

QCoro::Task<> partagerDocument(QWidget *parent, const DocumentSimple &document)
{
    Partage partage{
        .octets = document.enPdf(),
        .nomFichier = document.nomFichier(),
        .texte = document.enTexte(),
        .sujet = document.titre,
    };
    return partager(parent, std::move(partage));
}
