// The build tree's executables: the program's start as their main. (The
// release's executables are the launchers of launcher/, which check the
// system first and then load the same start from lib/.)

extern "C" int ProgramMain(int Argc, char** Argv);

int main(int Argc, char** Argv) { return ProgramMain(Argc, Argv); }
