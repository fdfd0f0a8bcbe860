#pragma once

class AppDatabase;

// The signed-in user's treasury rights, read anew at each call. Members of
// the system group hold them all.
bool peutOpererTresorerie(AppDatabase &db);
// Decides the requests, and makes operations that never wait for a decision.
bool peutValiderTresorerie(AppDatabase &db);
