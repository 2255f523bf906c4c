#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal and types at it as a person would.

Usage: terminal_session.py BOUND TRANSCRIPT PROGRAM [ARGS...] <STEPS

STEPS, one a line:
  expect TEXT   wait until the output after the last text waited for holds
                TEXT (the wait ends on the text, never on time; BOUND
                seconds only end a hang)
  type TEXT     type TEXT and Enter
  paste TEXT    type the lines of TEXT (separated by \\n) and Enter after
                each, all in one write, as a paste does
  ctrl KEY      type Ctrl+KEY (ctrl C: the interrupt key of the terminal)
  signal NAME   send the program the signal NAME (TERM, HUP, ...)

Once the steps are done, the program's end is awaited and its exit code is
the driver's. Everything the terminal showed is written to TRANSCRIPT.
A wait that ends without its text fails with exit code 125.
"""
import os
import pty
import select
import signal
import sys
import time


def main():
    bound = float(sys.argv[1])
    transcript_path = sys.argv[2]
    command = sys.argv[3:]
    steps = [line.rstrip("\n") for line in sys.stdin]

    pid, master = pty.fork()
    if pid == 0:
        try:
            os.execv(command[0], command)
        finally:
            os._exit(127)

    shown = bytearray()
    seen_to = 0

    def save():
        with open(transcript_path, "wb") as f:
            f.write(bytes(shown))

    def take(timeout):
        ready, _, _ = select.select([master], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(master, 65536)
        except OSError:
            return False
        if not data:
            return False
        shown.extend(data)
        return True

    def give_up(why):
        save()
        sys.stderr.write("terminal session: %s\n" % why)
        tail = bytes(shown[-600:]).decode("latin-1")
        sys.stderr.write("--- the terminal showed last:\n%s\n---\n" % tail)
        try:
            os.kill(pid, 9)
        except OSError:
            pass
        sys.exit(125)

    for step in steps:
        if not step.strip():
            continue
        word, _, text = step.partition(" ")
        if word == "expect":
            wanted = text.encode("latin-1")
            until = time.monotonic() + bound
            while True:
                at = shown.find(wanted, seen_to)
                if at >= 0:
                    seen_to = at + len(wanted)
                    break
                if time.monotonic() > until:
                    give_up("never saw %r" % text)
                if not take(0.5):
                    at = shown.find(wanted, seen_to)
                    if at >= 0:
                        seen_to = at + len(wanted)
                        break
                    give_up("the program ended before %r" % text)
        elif word == "type":
            os.write(master, text.encode("latin-1") + b"\r")
        elif word == "paste":
            lines = text.split("\\n")
            os.write(master, b"".join(l.encode("latin-1") + b"\r" for l in lines))
        elif word == "ctrl":
            os.write(master, bytes([ord(text.strip().upper()) & 0x1F]))
        elif word == "signal":
            os.kill(pid, getattr(signal, "SIG" + text.strip().upper()))
        else:
            give_up("unknown step %r" % step)

    until = time.monotonic() + bound
    while take(0.5):
        if time.monotonic() > until:
            give_up("the program never ended")
    _, status = os.waitpid(pid, 0)
    save()
    if os.WIFEXITED(status):
        sys.exit(os.WEXITSTATUS(status))
    sys.exit(128 + os.WTERMSIG(status))


if __name__ == "__main__":
    main()
