#pragma once

#include <QString>

// The secrets a person typed that an outbox payload carries only until the
// server has answered: the new password of an account (a top-level
// "password") and the e-invoice API keys ("cle_test", "cle_production",
// wherever they sit). Once the operation has ended they are stored, shown and
// shared as "***".
namespace payload_sans_secrets {

// The payload with its secrets masked; the text as it was, spacing included,
// when it holds none or does not read.
QString masquer(const QString &payload);

enum class Masque { aucun, motDePasse, cleApi };
// Which secret of the payload was masked, so that it is not sent again as
// "***"; the password is told first.
Masque masque(const QString &payload);

} // namespace payload_sans_secrets
