// The floor of the idle figures, in C: the least a program can do to poll
// the UPS as the program does. Once a second it writes "Q1" and CR one
// character at a time, each followed by a 10 ms pause (the device reads
// slowly), then waits with poll(2) and reads the reply up to its CR. The
// idle benchmarks run it on a simulator of its own beside the program and
// report its processor time over the same spans. It polls half a second
// into each wall-clock second (or PHASE_MS into it), away from the program's
// whole seconds: two polls on the same processors at once would each find
// it awake and cost less than alone, by however much the two overlapped.
//
//     idle-floor PORT [PHASE_MS]
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static void pause_ms(long ms)
{
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// 0 once a reply up to CR has arrived, -1 when the line ends or fails. A
// reply that does not come within a second is given up for this round.
static int read_reply(int fd)
{
    char chunk[1024];
    for (;;) {
        struct pollfd ready = {fd, POLLIN, 0};
        const int n = poll(&ready, 1, 1000);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0 ? 0 : -1;
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return -1;
        if (memchr(chunk, '\r', (size_t)got))
            return 0;
    }
}

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: idle-floor PORT [PHASE_MS]\n");
        return 2;
    }
    // Taken into 0..999, as a negative phase counts back from the second.
    const long phase_ms = argc == 3 ? (atol(argv[2]) % 1000 + 1000) % 1000 : 500;
    const int fd = open(argv[1], O_RDWR | O_NOCTTY);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    struct termios line;
    if (tcgetattr(fd, &line) == 0) {
        cfmakeraw(&line);
        tcsetattr(fd, TCSANOW, &line);
    }
    // The first poll at the next wall-clock second plus the phase, then one
    // a second on the steady clock.
    struct timespec wall, due;
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_MONOTONIC, &due);
    long long wait_ns = (1000000000LL - wall.tv_nsec + phase_ms * 1000000LL) % 1000000000LL;
    due.tv_sec += (time_t)((due.tv_nsec + wait_ns) / 1000000000LL);
    due.tv_nsec = (long)((due.tv_nsec + wait_ns) % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, NULL) == EINTR) {
    }
    for (;;) {
        for (const char *c = "Q1\r"; *c; ++c) {
            if (write(fd, c, 1) != 1)
                return 0;
            pause_ms(10);
        }
        if (read_reply(fd) < 0)
            return 0;
        due.tv_sec += 1;
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, NULL) == EINTR) {
        }
    }
}
