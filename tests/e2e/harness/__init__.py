"""Helpers shared by the end-to-end suites of both front ends.

Common to every front end: waiting for events (waiting), the private X server
and its window log (xsession), real XDND drops and their outcome (xdnd), the
one reader of the stand-in assembler's records (records, also used by the
package tests), song files (songs), the drop rules as one table (drop_table),
the tests' command-line options (options) and locales compiled for a run
(locales). Windows only: the Wine prefix (wine), the probe that reads and
drives Windows windows (win_probe) and the program under test
(conv_windows). Linux only: the program under test, run from its command
line or started in the X server (conv_linux), names quoted as coreutils
quote them (quoting), the program's languages (languages), the accessible
tree read through AT-SPI (accessible_tree), Orca (screen_reader), GNOME
Files (gnome_files) and a headless sway (wayland).

Both program objects (conv_windows' StartedConv and LaunchedConv, conv_linux's
RunningConv) speak one protocol, which drop_table runs its rows through:
  wait_window()            the main window, once it is shown
  drop(paths)              an xdnd.DropOutcome (taken, refused, unanswered)
  box(), assert_box(kind, name=None)
                           the error box once it is up; its message of that kind
                           ("open", "create") naming `name`, or any; returns the name
  press_ok(box=None)       answers the box as a user does, once it is closed
  assert_usable()          the main window is there and takes input
  assert_nothing_started() proven: no started process left, then no record
  close(), wait()          the exit status, after closing the window / once it ends
  records                  the stand-in's records of this start (records.StandInRecords)
  name_of(path), expected_start(path, base)
                           a path as the program names it, and as the stand-in
                           records its start (source, output base)
A suite's conftest.py starts the object (Windows: conv.start/conv.launch; Linux:
start(arguments)). A new front end implements the same protocol beside
conv_windows and gets a folder of tests beside tests/e2e/windows whose
conftest.py builds its object from the common fixtures of tests/e2e/conftest.py.
"""
