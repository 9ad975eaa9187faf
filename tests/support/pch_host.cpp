// Nothing to run: this executable only carries the precompiled header that
// every test executable of its kind reuses. test_main.cpp gives it main().
