#pragma once

#include <QString>

// The stored words of the property records' statuses, as the server sends
// them.
namespace statuts_biens {

// A property.
inline const QString disponible = QStringLiteral("disponible");
inline const QString indisponible = QStringLiteral("indisponible");
inline const QString loue = QStringLiteral("loue");
inline const QString vendu = QStringLiteral("vendu");

// A sale.
inline const QString venteEnCours = QStringLiteral("en_cours");
inline const QString venteSoldee = QStringLiteral("solde");
inline const QString venteAnnulee = QStringLiteral("annulee");

// A lease and its instalments.
inline const QString locationEnCours = QStringLiteral("en_cours");
inline const QString locationResiliee = QStringLiteral("resiliee");
inline const QString echeancePartielle = QStringLiteral("partiel");
inline const QString echeancePayee = QStringLiteral("paye");

// A booking.
inline const QString reservationEnAttente = QStringLiteral("en_attente");
inline const QString reservationValidee = QStringLiteral("validee");
inline const QString reservationAnnulee = QStringLiteral("annulee");

// An intervention: the closed statuses of every kind.
inline const QString interventionTerminee = QStringLiteral("terminee");
inline const QString interventionEffectuee = QStringLiteral("effectuee");
inline const QString interventionAnnulee = QStringLiteral("annulee");

} // namespace statuts_biens
