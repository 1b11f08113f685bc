// Linked into every executable of a sanitizer build. Libraries opened at run time stay loaded until
// the process ends: the GL driver that Mesa opens for a window and closes with it would otherwise be
// gone when LeakSanitizer reports at exit, leaving its frames nameless and its own leaks impossible
// to suppress by library (scripts/lsan.supp). A process about to end loses nothing by keeping them.
extern "C" int dlclose(void*) {
    return 0;
}
