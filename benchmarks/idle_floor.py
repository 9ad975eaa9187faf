#!/usr/bin/env python3
"""The floor of the idle figures: the least a program can do to poll the UPS.

Writes "Q1" and CR to the serial line once a second and reads the reply up
to its CR, nothing else. The idle benchmarks run it on a simulator of its
own beside the program and report its processor time over the same spans.
It polls a quarter second into each wall-clock second (or PHASE_MS into
it), away from the program's whole seconds and the C floor's half seconds.

    benchmarks/idle_floor.py PORT [PHASE_MS]
"""
import os
import sys
import termios
import time
import tty


def main():
    fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd, termios.TCSANOW)
    phase = (int(sys.argv[2]) if len(sys.argv) > 2 else 250) % 1000 / 1000
    due = time.monotonic() + (phase - time.time()) % 1.0
    time.sleep(max(0.0, due - time.monotonic()))
    while True:
        os.write(fd, b"Q1\r")
        reply = b""
        while not reply.endswith(b"\r"):
            chunk = os.read(fd, 1024)
            if not chunk:
                return
            reply += chunk
        due += 1
        time.sleep(max(0.0, due - time.monotonic()))


if __name__ == "__main__":
    try:
        main()
    except (KeyboardInterrupt, OSError):
        pass
