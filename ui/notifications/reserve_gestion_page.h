#pragma once

#include <QWidget>

#include <nlohmann/json.hpp>

class SessionController;

// For managers: what the safe's product reserve holds and how much of it no
// authorisation promises yet, then every withdrawal authorisation, whose
// quantity they may raise. The server decides who sees it and what it holds.
class ReserveGestionPage : public QWidget {
public:
    explicit ReserveGestionPage(SessionController &session, QWidget *parent = nullptr);
};
