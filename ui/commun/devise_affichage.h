#pragma once

#include "domain/devise_active.h"

#include <QCoro/QCoroTask>

#include <optional>

class Secrets;
class SessionController;

// The workstation user's display currency in force for the open company:
// the stored choice when it is one of the company's active currencies, other
// than the base one, with a positive rate; none otherwise or without an open
// database.
QCoro::Task<std::optional<DeviseActive>> deviseAffichageActive(SessionController &controleur, Secrets &secrets);
