#pragma once

#include "data/tables/paie_bulletins.h"
#include "documents/document_simple.h"

class AppDatabase;

// The printable payslip: the employee, the lines in their display order
// with each amount under "Gains" or "Retenues", then the gross pay, the
// taxable base and the net pay. Income tax and contributions print only as
// lines. Issued by the signed-in user.
DocumentSimple documentBulletin(AppDatabase &db, const BulletinLocal &bulletin);
