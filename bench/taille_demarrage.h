#pragma once

class SocieteTaille;

// The start of the program on a company, as the user meets it: from the
// process's start to the home page shown with its figures in.
struct Demarrage
{
    double secondes = 0;
    // The child's peak resident memory, as its own /proc status gives it.
    double picMo = 0;
    // The longest the child's event loop went without turning.
    double blocSecondes = 0;
};

// The program started on the company's folder in a child process of its
// own, on the offscreen platform.
Demarrage mesurerDemarrage(const SocieteTaille &societe);

// The child's side: when the program is started with this first argument.
inline constexpr const char *argumentEnfantDemarrage = "--demarrage-enfant";
int demarrageEnfant(int argc, char **argv);
