#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

// n changes of a shop's catalogue as the server's pull hands them out, in log
// order: its stores, then its families, then each product followed by its
// stock in one store, then its customers. Every change writes a new row
// ("upsert", a uuid of its own), so a database that applied them all holds
// exactly one row per change. Amounts are whole francs (a base currency
// without decimals). The same n and graine give the same changes; two seeds
// never share a uuid.
nlohmann::ordered_json changementsCatalogue(int n, quint32 graine);
