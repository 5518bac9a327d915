#!/usr/bin/env python3
"""Runs of the preview stopped by a signal at a random moment leave no folder behind.

Each run gets a temporary folder of its own, is sent one signal at a random moment of its life
(while it starts, copies the plug-in, runs frames or edits zorvex.ini) and must leave that folder
empty. The preview ignores SIGPIPE once it runs, so such a run ends as usual, and a pipe its
reader closes ends the run with status 0. A last part kills a run with SIGKILL, which cannot be
caught, and expects the next run to remove what it left.

usage: preview_signals_test.py ZORVEX-PREVIEW
"""
import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

RUNS = 200
SIGNALS = [signal.SIGPIPE, signal.SIGTERM, signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1,
           signal.SIGALRM, signal.SIGABRT, signal.SIGHUP]


def no_core_files():
    # SIGQUIT and SIGABRT would write a core file; SIGINT is not left ignored by the caller.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def start(preview, work, temp, *run):
    env = dict(os.environ, TMPDIR=temp)
    return subprocess.Popen([preview, "--config", os.path.join(work, "trail.ini"), *run],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            preexec_fn=no_core_files)


def events(work):
    # About 30 ms of work: start-up, frames, zorvex.ini written and deleted, reloads.
    edit = ",".join(["config:" + os.path.join(work, "trail.ini"), "reload", "config:", "reload"])
    return ",".join(["tick"] + ["frame"] * 40 + [edit] + ["frame"] * 40)


def main():
    preview = sys.argv[1]
    failures = []
    rng = random.Random(int(os.environ.get("ZORVEX_SIGNAL_SEED", "20261231")))
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "trail.ini"), "w") as ini:
            ini.write("[motion]\ntrail = on\n")
        # How long a whole run takes here, so that the signals fall across all of it.
        began = time.monotonic()
        subprocess.run([preview, "--trace", "--run", events(work),
                        "--config", os.path.join(work, "trail.ini")],
                       stdout=subprocess.DEVNULL, check=True)
        span = time.monotonic() - began
        for run in range(RUNS):
            sent = SIGNALS[run % len(SIGNALS)]
            temp = os.path.join(work, "tmp%d" % run)
            os.mkdir(temp)
            process = start(preview, work, temp, "--trace", "--run", events(work))
            time.sleep(rng.uniform(0, span * 1.2))
            process.send_signal(sent)
            _, err = process.communicate(timeout=60)
            ended = process.returncode
            left = os.listdir(temp)
            if left:
                failures.append("%s after %s: left %s" % (sent.name, describe(ended), left))
            elif ended not in (0, -sent):
                failures.append("%s: %s, stderr %r" % (sent.name, describe(ended), err[:200]))
            shutil.rmtree(temp)

        # A reader that closes the pipe early, as head does: the run ends well, cleaned up.
        temp = os.path.join(work, "piped")
        os.mkdir(temp)
        process = subprocess.Popen([preview, "--config", os.path.join(work, "trail.ini"),
                                    "--trace", "--run", events(work)],
                                   env=dict(os.environ, TMPDIR=temp), stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        first = [process.stdout.readline() for _ in range(3)]
        process.stdout.close()
        err = process.stderr.read()
        process.wait()
        if first[0] != b"> DllMain 1\n" or process.returncode != 0 or err or os.listdir(temp):
            failures.append("a pipe closed after 3 lines: %s, stderr %r, left %s"
                            % (describe(process.returncode), err[:200], os.listdir(temp)))

        # SIGKILL leaves the folder; the next run removes it.
        temp = os.path.join(work, "killed")
        os.mkdir(temp)
        process = start(preview, work, temp, "--threads", "1000000000",
                        "--out", os.path.join(work, "killed.png"))
        for _ in range(100):
            if os.listdir(temp):
                break
            time.sleep(0.05)
        process.kill()
        process.wait()
        if not os.listdir(temp):
            failures.append("SIGKILL left nothing to sweep: the run was too short")
        subprocess.run([preview, "--trace", "--run", "tick"], env=dict(os.environ, TMPDIR=temp),
                       stdout=subprocess.DEVNULL, check=True)
        if os.listdir(temp):
            failures.append("the run after SIGKILL left %s" % os.listdir(temp))

    for failure in failures:
        print("FAIL:", failure)
    print("%d runs, %d failed" % (RUNS + 2, len(failures)))
    return 1 if failures else 0


def describe(returncode):
    if returncode < 0:
        return "ended by " + signal.Signals(-returncode).name
    return "exit status %d" % returncode


if __name__ == "__main__":
    sys.exit(main())
