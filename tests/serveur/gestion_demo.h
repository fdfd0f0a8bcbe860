#pragma once

#include <nlohmann/json.hpp>

#include <QString>

// The demo company's management records, as changes of the pull: two
// suppliers and a purchase order waiting for delivery, three employees with
// their pay, two leave requests and today's attendance, a landlord's
// properties (one let with its rents and a repair under way, a plot under
// sale, a van booked) and two drivers, a project with its tasks and
// spending, the month's expenses, the staff's accounts and rights groups,
// product categories, promotions, quotes and invoices, and the dining room's
// cashed bills with a credit note, its reasons to cancel, bookings and
// preparations. Names the catalogue's families, products and customers by
// looking them up in `catalogue` (the pull's other changes).
namespace gestion_demo {

nlohmann::ordered_json changements(const nlohmann::ordered_json &catalogue);

// The payslips of a month ("YYYY-MM") the payroll computes for every employee
// of `gestion` (changements' result) when a workstation asks for them: one
// draft each, with its lines, as changes of the pull. The same month gives
// the same uuids: asked again, the payslips are computed again in place.
nlohmann::ordered_json bulletins(const nlohmann::ordered_json &gestion, const QString &periode);

} // namespace gestion_demo
