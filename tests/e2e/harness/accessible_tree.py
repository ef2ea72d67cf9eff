"""What a screen reader finds of a program through AT-SPI, read as Orca reads it (libatspi's GObject
bindings), in a process on the reader's session: run as a script, it prints the program's accessible objects
as JSON, each with its role, name, description, states, relations, actions and, for text, its text and the
runs of its text attributes; `--press NAME` first does the action of the object named NAME, as a reader's
"activate" does."""

import json
import subprocess
import sys

SCRIPT = __file__


def accessible_tree(environment, application, press=None):
    """The objects of the running program `application` (its AT-SPI name), as dicts, depth first."""
    done = subprocess.run(["/usr/bin/python3", "-W", "ignore::DeprecationWarning", SCRIPT, application] + (["--press", press] if press else []),
                          env=environment, capture_output=True, timeout=60)
    assert done.returncode == 0, done.stderr.decode("utf-8", "replace")
    return json.loads(done.stdout)


def _runs(text):
    runs, offset, count = [], 0, text.get_character_count()
    while offset < count:
        attributes, start, end = text.get_attribute_run(offset, False)
        runs.append({"start": start, "end": end, "attributes": dict(attributes)})
        offset = max(end, offset + 1)
    return runs


def _node(accessible, Atspi):
    node = {"role": accessible.get_role_name(), "name": accessible.get_name() or "",
            "description": accessible.get_description() or "",
            "states": [state.value_nick for state in accessible.get_state_set().get_states()],
            "relations": [relation.get_relation_type().value_nick for relation in accessible.get_relation_set()],
            "actions": []}
    action = accessible.get_action_iface()
    if action is not None:
        node["actions"] = [action.get_action_name(i) for i in range(action.get_n_actions())]
    text = accessible.get_text_iface()
    if text is not None:
        node["text"] = text.get_text(0, -1)
        node["runs"] = _runs(text)
    return node


def _main():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    application, press = sys.argv[1], sys.argv[3] if sys.argv[2:3] == ["--press"] else None
    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    found = [app for app in apps if app is not None and app.get_name() == application]
    if not found:
        sys.exit(f"no application {application!r} on the accessibility bus: {[a.get_name() for a in apps if a]}")
    nodes, pending = [], [found[0]]
    while pending:
        accessible = pending.pop()
        node = _node(accessible, Atspi)
        nodes.append(node)
        if press is not None and node["name"] == press and node["actions"]:
            accessible.get_action_iface().do_action(0)
            press = None
        children = [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]
        pending.extend(reversed([child for child in children if child is not None]))
    json.dump(nodes, sys.stdout)


if __name__ == "__main__":
    _main()
