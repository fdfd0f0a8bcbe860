#pragma once

class SocieteTaille;

// The start of the program on a company, as the user meets it: from the
// process's start to the home page shown with its figures in, then the
// program left running for a while, as the user starts working in it.
struct Demarrage
{
    double secondes = 0;
    // The child's peak resident memory by the end, as its own /proc status gives it.
    double picMo = 0;
    // The longest the child's event loop went without turning: before the
    // home page was ready, and in the seconds after it.
    double blocAvantSecondes = 0;
    double blocApresSecondes = 0;
};

// How long the child keeps running once the home page is ready: the first
// synchronisation, the housekeeping and the pages' loads fall in it.
inline constexpr int secondesApresPret = 10;

// The program started on the company's folder in a child process of its
// own, on the offscreen platform.
Demarrage mesurerDemarrage(const SocieteTaille &societe);

// The child's side: when the program is started with this first argument.
inline constexpr const char *argumentEnfantDemarrage = "--demarrage-enfant";
int demarrageEnfant(int argc, char **argv);
