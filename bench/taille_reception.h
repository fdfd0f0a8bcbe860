#pragma once

// The pull's rows of the size benchmark, after the table's others: a page of
// new products against its raw floor, the event loop and a sale during a pull.
void imprimerReception();
