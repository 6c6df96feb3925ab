// Built into the sanitizer (dev) builds only: the leak checker's suppressions and options, so that a game
// run by hand ends as cleanly as one run by the tests. The leaks it is told to ignore are in system
// libraries that the desktop backend loads (libdbus through SDL's video start, fontconfig, Xlib), which
// keep process-wide allocations that they never free.

extern "C" {

// Called by the leak checker at start-up; patterns match the module a leaked block was allocated in.
const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libX11.so\n";
}

// Without this, every run that met a suppressed leak would end with a table of the suppressions used.
const char* __lsan_default_options() { return "print_suppressions=0"; }
}
