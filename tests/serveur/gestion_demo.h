#pragma once

#include <nlohmann/json.hpp>

// The demo company's management records, as changes of the pull: two
// suppliers and a purchase order waiting for delivery, three employees with
// their pay, a landlord's two properties, one of them let, and a project
// with its tasks, and the month's expenses. Names the catalogue's products and customers by looking
// them up in `catalogue` (the pull's other changes).
namespace gestion_demo {

nlohmann::ordered_json changements(const nlohmann::ordered_json &catalogue);

} // namespace gestion_demo
