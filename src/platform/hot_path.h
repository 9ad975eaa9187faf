#pragma once

// Marks code that runs at every reading of the status poll, on either thread.
// The compiler places it in .text.hot, and the core library keeps that
// section apart (-z keep-text-section-prefix), so that the poll's code sits
// on a few pages together: the program wakes once a second with cold caches,
// and every page of code a reading touches costs it more than the
// instructions on it.
#if defined(__GNUC__)
#define VANTELO_HOT_PATH __attribute__((hot))
#else
#define VANTELO_HOT_PATH
#endif

// The same for a lambda handed on as a std::function: kept out of line, so
// that its body sits with the rest rather than in the std::function's own
// code, wherever the compiler put that.
#if defined(__GNUC__)
#define VANTELO_HOT_LAMBDA __attribute__((hot, noinline))
#else
#define VANTELO_HOT_LAMBDA
#endif
