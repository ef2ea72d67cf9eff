#!/usr/bin/env python3
"""Ends `zelq-conv SONG` with a signal as soon as it writes the new text, again and again, beside a load,
and counts the songs left neither as they were nor wholly rewritten, and the names left beside them.

    scripts/signal-stress.py PROGRAM [TRIES] [MEBIBYTES]

PROGRAM is a built zelq-conv (out/linux/zelq-conv); an assembler that does nothing is put on its PATH, for
nothing is built past the rewrite. Each try lays out a song of MEBIBYTES (default 300) in CR LF lines under out/, starts
the program on it with every core busy and the disk written to, and sends SIGTERM, SIGINT or SIGKILL (in
turn) once the program has a file other than the song open in the song's folder with some of the new text in
it; a song with other links is written in place, so half the tries give it a second link."""

import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "out", "signal-stress")


def writing_beside(pid, folder, song_inode, limit):
    try:
        fds = os.listdir(f"/proc/{pid}/fd")
    except OSError:
        return False
    for fd in fds:
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
            info = os.stat(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith(folder + "/") and info.st_ino != song_inode and 0 < info.st_size < limit:
            return True
    return False


def head(path):
    with open(path, "rb") as song:
        return song.read(11)


def main():
    program = os.path.abspath(sys.argv[1])
    tries = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    size = (int(sys.argv[3]) if len(sys.argv) > 3 else 300) << 20
    folder = os.path.join(OUT, "songs")
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(folder)
    tools = os.path.join(OUT, "bin")
    os.makedirs(tools)
    with open(os.path.join(tools, "rasm"), "w") as assembler:
        assembler.write("#!/bin/sh\nexit 0\n")
    os.chmod(os.path.join(tools, "rasm"), 0o755)
    environment = dict(os.environ, LANG="C.UTF-8", PATH=tools + ":/usr/bin:/bin")
    line = b"        ld a,(ix+12) ; a tune that takes a while\r\n"
    old = line * (size // len(line))
    new = b"org #d500\r\n" + old
    cores = os.cpu_count() or 2
    load = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(cores)]
    load.append(subprocess.Popen(["sh", "-c", f"while :; do dd if=/dev/zero of={OUT}/load bs=1M count=256 "
                                              "conv=fsync status=none; done"]))
    signals = [signal.SIGTERM, signal.SIGINT, signal.SIGKILL]
    counts = {"tries": 0, "old": 0, "new": 0, "half": 0, "left beside": 0, "missed": 0}
    song = os.path.join(folder, "big.asm")
    try:
        for attempt in range(tries):
            for entry in os.listdir(folder):
                os.remove(os.path.join(folder, entry))
            with open(song, "wb") as made:
                made.write(old)
            linked = attempt % 2 == 1
            if linked:
                os.link(song, os.path.join(folder, "link.asm"))
            sent = signals[attempt % len(signals)]
            inode = os.stat(song).st_ino
            # A shell's background job ignores SIGINT, and the program keeps an ignored signal so: the
            # program gets the signals as a terminal's would give them.
            process = subprocess.Popen([program, song], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, env=environment,
                                       preexec_fn=lambda: [signal.signal(s, signal.SIG_DFL) for s in signals[:2]])
            deadline = time.monotonic() + 300
            caught = False
            while process.poll() is None and time.monotonic() < deadline:
                # In place: the copy of the old text is made, then the song takes the new one.
                if (not linked and writing_beside(process.pid, folder, inode, len(new))) or \
                        (linked and head(song) == b"org #d500\r\n"):
                    process.send_signal(sent)
                    caught = True
                    break
            process.wait()
            counts["tries"] += 1
            if not caught:
                counts["missed"] += 1
                continue
            with open(song, "rb") as now:
                text = now.read()
            kind = "old" if text == old else "new" if text == new else "half"
            expected = {"big.asm", "link.asm"} if linked else {"big.asm"}
            left = set(os.listdir(folder)) - expected
            # SIGKILL cannot wait for a write into the song itself: then the copy beside it holds the old
            # text, as the README says.
            if kind == "half" and sent == signal.SIGKILL and linked and len(left) == 1:
                with open(os.path.join(folder, next(iter(left))), "rb") as copy:
                    kind = "half, its old text in the copy beside" if copy.read() == old else "half"
            counts[kind] = counts.get(kind, 0) + 1
            if left:
                counts["left beside"] += 1
            print(f"try {attempt + 1}: {signal.Signals(sent).name}, {'in place' if linked else 'beside'}: "
                  f"{kind}{', left ' + ', '.join(sorted(left)) if left else ''}", flush=True)
    finally:
        for process in load:
            process.kill()
            process.wait()
        shutil.rmtree(OUT, ignore_errors=True)
    print(counts)
    return 1 if counts["half"] or counts["left beside"] else 0


if __name__ == "__main__":
    sys.exit(main())
