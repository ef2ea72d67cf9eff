"""Helpers shared by the end-to-end suites of both front ends.

Common to every front end: waiting for events (waiting), the private X server
and its window log (xsession), real XDND drops (xdnd), the stand-in
assembler's records (records) and song files (songs). Windows only: the Wine
prefix (wine), the probe that reads and drives Windows windows (win_probe) and
the program under test (conv_windows). Linux only: the program under test,
run from its command line or started in the X server (conv_linux).

A new front end adds its own program object beside conv_windows (start, wait
for the window, read and press its error box, drop files, close, exit status)
and a folder of tests beside tests/e2e/windows with a conftest.py that builds
that object from the common fixtures of tests/e2e/conftest.py.
"""
