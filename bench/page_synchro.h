#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

class BaseDeDonnees;

// A pulled page as a real company's pull brings it: 500 changes, catalogue
// rows with their stock, then the company's sales of other tills, each
// followed by its lines. Pages of different numbers hold different rows.
nlohmann::ordered_json pageSynchro(int numero = 0);

// The tables such a page writes.
const std::vector<QString> &tablesPageSynchro();

constexpr int taillePageSynchro = 500;

// Pages written as the pull writes them: in its run of long writes, whose
// end (the copy of the log into the file) comes every pagesParReception
// pages, inside the page that ends the run, so that a page's figure holds
// its share of that copy.
class ReceptionBanc
{
public:
    static constexpr int pagesParReception = 10;

    explicit ReceptionBanc(BaseDeDonnees &base);
    ~ReceptionBanc();
    ReceptionBanc(const ReceptionBanc &) = delete;
    ReceptionBanc &operator=(const ReceptionBanc &) = delete;

    // After each page's commit.
    void pageEcrite();

private:
    BaseDeDonnees &_base;
    int _pages = 0;
};
