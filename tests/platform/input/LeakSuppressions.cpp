// LeakSanitizer reads these for the whole test program when it is built with the sanitizers.
// libdbus, which SDL's video starts on X11, keeps a buffer it never frees.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
