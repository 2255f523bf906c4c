#!/usr/bin/env python3
"""Runs a program and tells the most memory it held.

Usage: memory_bound.py LIMIT_KB REPORT PROGRAM [ARGS...]

The program gets this process's standard input, output and error. Its
resident size is looked at while it runs: should it pass LIMIT_KB (0: no
limit), it is killed, so that a run that takes in all it is given never
eats the machine. The bound of the test scripts' waits (600 s) only ends a
hang. REPORT gets one line: the program's peak resident size in kB (from
the system's own account of the ended process), or "killed: over LIMIT_KB"
or "killed: hang". The exit code is the program's, 124 when it was killed
for its size, 125 for a hang.
"""
import os
import resource
import signal
import subprocess
import sys
import time


def resident_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def main():
    limit = int(sys.argv[1])
    report = sys.argv[2]
    # Descriptors go on to the program: a "<(...)" of the shell among them.
    child = subprocess.Popen(sys.argv[3:], close_fds=False)
    until = time.monotonic() + 600
    verdict = None
    while child.poll() is None:
        if limit and resident_kb(child.pid) > limit:
            verdict = ("killed: over %d" % limit, 124)
        elif time.monotonic() > until:
            verdict = ("killed: hang", 125)
        if verdict:
            child.send_signal(signal.SIGKILL)
            child.wait()
            break
        time.sleep(0.02)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    with open(report, "w") as f:
        f.write((verdict[0] if verdict else str(peak)) + "\n")
    sys.exit(verdict[1] if verdict else child.returncode if child.returncode >= 0 else 128 - child.returncode)


if __name__ == "__main__":
    main()
