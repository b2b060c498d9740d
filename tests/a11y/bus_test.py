#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Qelvo: learn and look up Wubi codes.
"""Drives Qelvo as a screen reader does, through the real AT-SPI bus.

It starts everything it talks to, each a child of its own: an X server (Xvfb), a D-Bus session
bus (which starts the accessibility bus and its registry), and the program with accessibility
on and every folder it writes in a temporary folder; then it walks the accessible tree, invokes
actions, presses keys and checks what the window shows afterwards.

    bus_test.py PATH/TO/qelvo [--dump]

--dump also prints the tree of each screen (what a screen reader can reach); the tree of a
screen that fails is printed in any case, and so is what the children wrote.

Each screen is one entry of SCREENS: how to reach it from the previous one, and what must then
be shown. A new screen is one more entry.
"""

import ctypes
import json
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio, GLib

# How long one wait may take: what a busy two-core machine running a sanitizer build needs.
# Waits end as soon as what they wait for is seen, so a generous ceiling costs nothing.
TIMEOUT = float(os.environ.get("QELVO_A11Y_TIMEOUT", "120"))

# The roles a listener meets; anything shown that is not one of these needs a look.
ROLE = {
    "page tab list": pyatspi.ROLE_PAGE_TAB_LIST,
    "page tab": pyatspi.ROLE_PAGE_TAB,
    "push button": pyatspi.ROLE_PUSH_BUTTON,
    "check box": pyatspi.ROLE_CHECK_BOX,
    "table": pyatspi.ROLE_TABLE,
    "table cell": pyatspi.ROLE_TABLE_CELL,
    "label": pyatspi.ROLE_LABEL,
    "dialog": pyatspi.ROLE_DIALOG,
    "text": pyatspi.ROLE_TEXT,
    "radio button": pyatspi.ROLE_RADIO_BUTTON,
    "image": pyatspi.ROLE_IMAGE,
    "heading": pyatspi.ROLE_HEADING,
    "menu item": pyatspi.ROLE_MENU_ITEM,
    "scroll bar": pyatspi.ROLE_SCROLL_BAR,
    "tree": pyatspi.ROLE_TREE,
    "animation": pyatspi.ROLE_ANIMATION,
    "panel": pyatspi.ROLE_PANEL,
}

# What a listener can act on or land on, beside anything with an action or the focus: each
# needs a role of ROLE and a name.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_LINK, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_IMAGE, pyatspi.ROLE_DIALOG, pyatspi.ROLE_HEADING,
    pyatspi.ROLE_TREE, pyatspi.ROLE_ANIMATION,
}

# Read as they are, with no name of their own: a label is its text (an empty one says
# nothing), and a scroll bar speaks by its orientation and position, as the desktop's own do.
NAMELESS_ROLES = {pyatspi.ROLE_LABEL, pyatspi.ROLE_SCROLL_BAR}

# Tables may hold thousands of rows: a walk looks at the first few.
ROWS_LOOKED_AT = 40


class Failure(Exception):
    pass


class NotYet(Exception):
    """What a wait looks for is not there yet (a control without its place, say)."""


def gone(error):
    """Whether an AT-SPI error says the object no longer exists: the program replaced it."""
    return isinstance(error, GLib.GError) and (
        "UnknownObject" in error.message or "No such object" in error.message
    )


def states(node):
    return set(node.getState().getStates())


def showing(node):
    return pyatspi.STATE_SHOWING in states(node)


def still_shown(node):
    """Whether `node` still exists and is shown; a replaced one is not."""
    try:
        st = states(node)
    except GLib.GError:
        return False
    return pyatspi.STATE_SHOWING in st and pyatspi.STATE_DEFUNCT not in st


def walk(node, shown_only=True):
    """Every node under `node` that answers, depth first; hidden branches are skipped when
    asked. A node that no longer answers (the program is replacing it) is left out."""
    stack = [node]
    while stack:
        current = stack.pop()
        if current is None:
            continue
        try:
            count = current.childCount
            if current.getRole() == pyatspi.ROLE_TABLE:
                count = min(count, ROWS_LOOKED_AT)
        except GLib.GError:
            continue  # gone while the walk went by
        yield current
        children = []
        for i in range(count):
            try:
                child = current.getChildAtIndex(i)
                if child is not None and (not shown_only or showing(child)):
                    children.append(child)
            except GLib.GError:
                pass  # a row made anew while the walk went by
        stack.extend(reversed(children))


def handle_events():
    """Lets the AT-SPI library take in what the program announced meanwhile; it keeps
    announcements until the main loop runs."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def safely(describe_it):
    """What `describe_it()` says, or why it could not say it."""
    try:
        return describe_it()
    except Exception as error:  # the tree moved while it was read
        return f"(could not be read: {error})"


def wait_for(what, condition, timeout=TIMEOUT, seen=None):
    """Waits until `condition()` gives something true and returns it, reading the tree anew
    each time; fails after `timeout`, with what `seen()` tells of the state then.

    An AT-SPI error while the tree is read (an object being replaced has no such object path,
    or no component yet) is part of waiting; a Failure is not."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        program = running.get("program")
        if program is not None and program.poll() is not None:
            raise Failure(f"the program ended (with {program.returncode}) while waiting for {what}")
        handle_events()
        try:
            result = condition()
            if result:
                return result
        except Failure:
            raise
        except Exception as error:  # a node may go away while it is read
            last_error = error
        if time.monotonic() >= deadline:
            break
        time.sleep(0.05)
    message = f"timed out after {timeout:.0f} s waiting for {what}"
    if seen is not None:
        message += f"; seen: {safely(seen)}"
    if last_error is not None:
        message += f" (last error: {type(last_error).__name__}: {last_error})"
    raise Failure(message)


def find(app, role, name, shown_only=True):
    for node in walk(app, shown_only):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def window_of(node):
    """The window that holds `node`: its ancestor right under the application."""
    current = node
    for _ in range(100):
        parent = current.parent
        if parent is None:
            raise NotYet(f"{describe(node)} is not in a window")
        if parent.getRole() == pyatspi.ROLE_APPLICATION:
            return current
        current = parent
    raise Failure(f"{describe(node)} is nested without end")


def place(node):
    """What tells two controls apart that share a role and a name: their place on the screen,
    once they have one inside their window (laid out and in sight); NotYet before."""
    x, y, width, height = extents(node)
    wx, wy, wwidth, wheight = extents(window_of(node))
    if width <= 0 or height <= 0:
        raise NotYet(f"{describe(node)} has no size yet")
    if x < wx or y < wy or x + width > wx + wwidth or y + height > wy + wheight:
        raise NotYet(
            f"{describe(node)} at {(x, y, width, height)} is not inside its window at "
            f"{(wx, wy, wwidth, wheight)}"
        )
    return (node.getRoleName(), node.name, x, y, width, height)


def action_names(node):
    try:
        actions = node.queryAction()
        return [actions.getName(i) for i in range(actions.nActions)]
    except NotImplementedError:
        return []


def ready(node, action="Press", in_sight=True):
    """`node` once it offers `action` and, when asked, has its place in its window."""
    if node is None:
        return None
    if action not in action_names(node):
        raise NotYet(f"{describe(node)} offers only {action_names(node)}, not {action}")
    if in_sight:
        place(node)
    return node


def do_action(node, action):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            if not actions.doAction(i):
                raise Failure(f"{action} on {describe(node)} was refused")
            return
    raise NotYet(f"{describe(node)} no longer offers {action}")


def press(what, finder, action="Press", in_sight=True):
    """Waits for what `finder()` finds to offer `action` (in sight in its window unless
    told), invokes it, and returns the node with the name it had when pressed. A node the
    program replaced between the finding and the pressing took no press: the new one is found
    and pressed."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        node = wait_for(
            f"{what} to offer {action}",
            lambda: ready(finder(), action, in_sight),
            max(deadline - time.monotonic(), 0),
            seen=lambda: describe(finder()) if finder() is not None else "nothing found",
        )
        try:
            name = node.name
            do_action(node, action)
            return node, name
        except (GLib.GError, NotYet) as error:
            if isinstance(error, GLib.GError) and not gone(error):
                raise Failure(f"{action} on {what} failed: {error}")
            if time.monotonic() >= deadline:
                raise Failure(f"{what} was replaced each time it was pressed")


def describe(node):
    marks = []
    st = states(node)
    for state, word in (
        (pyatspi.STATE_SELECTED, "selected"),
        (pyatspi.STATE_CHECKED, "checked"),
        (pyatspi.STATE_FOCUSED, "focused"),
    ):
        if state in st:
            marks.append(word)
    text = f"{node.getRoleName()} '{node.name}'"
    if node.description:
        text += f" ({node.description})"
    return text + (" [" + ", ".join(marks) + "]" if marks else "")


def dump(app, title):
    print(f"== {title}")
    depth = {app: 0}
    for node in walk(app):
        try:
            level = depth.get(node, 0)
            for i in range(min(node.childCount, ROWS_LOOKED_AT)):
                child = node.getChildAtIndex(i)
                if child is not None:
                    depth[child] = level + 1
            print("  " * level + describe(node))
        except GLib.GError:
            pass  # gone while the walk went by


# What must be seen: (role, name, states it has, states it has not). A '*' in a name stands
# for any text.
def expect(role, name, has=(), has_not=(), rows=None, description=None):
    return (role, name, set(has), set(has_not), rows, description)


SELECTED = pyatspi.STATE_SELECTED
CHECKED = pyatspi.STATE_CHECKED


def text_matches(text, wanted):
    if "*" in wanted:
        pattern = ".*".join(re.escape(part) for part in wanted.split("*"))
        return re.fullmatch(pattern, text) is not None
    return text == wanted


def matches(node, role, name):
    return node.getRoleName() == role and text_matches(node.name, name)


def check_screen(app, expectations):
    """Fails naming the first expectation that the shown tree does not meet."""
    nodes = list(walk(app))
    for role, name, has, has_not, rows, description in expectations:
        found = [n for n in nodes if matches(n, role, name)]
        if not found:
            return f"no shown {role} '{name}'"
        good = [
            n
            for n in found
            if has <= states(n)
            and not (has_not & states(n))
            and (rows is None or n.childCount == rows)
            and (description is None or text_matches(n.description, description))
        ]
        if not good and rows is not None:
            return f"{role} '{name}' has {found[0].childCount} rows, not {rows}"
        if not good:
            return f"{role} '{name}' is shown as {describe(found[0])}"
    return None


def check_names(app):
    """Every shown control (what has an action, can take the focus or has the role of a
    control) has a known role and a name; returns what does not, one line each."""
    problems = []
    for node in walk(app):
        try:
            role, role_name, name = node.getRole(), node.getRoleName(), node.name
            if role in NAMELESS_ROLES:
                continue
            control = (
                role in CONTROL_ROLES
                or pyatspi.STATE_FOCUSABLE in states(node)
                or action_names(node)
            )
            if not control:
                continue
            where_it_is = f" in {node.parent.getRoleName()} '{node.parent.name}'"
        except GLib.GError:
            continue  # gone while the walk went by
        if role_name not in ROLE:
            problems.append(f"{role_name} '{name}'{where_it_is} has no role a listener knows")
        elif not name:
            problems.append(f"a {role_name}{where_it_is} has no name")
    return sorted(set(problems))


def first_cell(app):
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_TABLE_CELL:
            return node
    return None


# Actions that lead from one screen to the next: each takes the application and returns
# nothing; what follows is checked by the screen's expectations.
def press_named(role, name, in_sight=True):
    return lambda app: press(f"{role} '{name}'", lambda: find(app, role, name), in_sight=in_sight)


def tab_bar(app):
    """The window's tab bar: the list of page tabs that holds the me tab."""
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_PAGE_TAB_LIST:
            if any(node.getChildAtIndex(i).name == "我的" for i in range(node.childCount)):
                return node
    return None


def press_tab(name):
    def tab(app):
        bar = tab_bar(app)
        return find(bar, "page tab", name) if bar is not None else None

    return lambda app: press(f"the tab '{name}'", lambda: tab(app))


def press_first_cell(app):
    press("a word row", lambda: first_cell(app))


remembered = {}
# What the test started: its children, the program among them, and the program's folders.
running = {}


def xdotool(*arguments):
    done = running["children"].run(["xdotool", *arguments])
    if done.returncode != 0:
        raise Failure(f"xdotool {' '.join(arguments)} failed")


def window_brightness():
    """How bright the program's window looks, from 0 (black) to 1 (white): the mean of a
    picture of it taken from the X server, every few pixels."""
    children = running["children"]
    found = children.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(running["pid"]), "--name", "^Qelvo$"],
        capture=True)
    windows = found.stdout.split()
    if not windows:
        raise Failure("xdotool found no window of the program to take a picture of")
    taken = children.run(["xwd", "-silent", "-id", windows[0].decode()], capture=True)
    if taken.returncode != 0:
        raise Failure("xwd took no picture of the window")
    picture = taken.stdout
    # An XWD file: a header of 25 big-endian words, the window's name, a colour map, the rows.
    header = struct.unpack(">25I", picture[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks, colours = header[14:17], header[19]
    if bits_per_pixel != 32:
        raise Failure(f"a window picture of {bits_per_pixel} bits per pixel")
    rows = header_size + colours * 12
    order = "little" if byte_order == 0 else "big"
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    total, count = 0.0, 0
    for y in range(0, height, 5):
        line = rows + y * bytes_per_line
        for x in range(0, width, 5):
            pixel = int.from_bytes(picture[line + 4 * x:line + 4 * x + 4], order)
            total += sum(((pixel & mask) >> shift) / (mask >> shift)
                         for mask, shift in zip(masks, shifts)) / 3
            count += 1
    return total / count


def window_looks(dark):
    def check(app):
        brightness = window_brightness()
        if (brightness < 0.35) if dark else (brightness > 0.6):
            return None
        return f"the window's brightness is {brightness:.2f}"

    return check


def main_window(app):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getRole() == pyatspi.ROLE_FRAME and showing(window):
            return window
    return None


def focus_window(app):
    """Gives the window the keyboard, and waits until the program says it is active."""
    xdotool("search", "--sync", "--onlyvisible", "--pid", str(running["pid"]), "--name",
            "^Qelvo$", "windowfocus", "--sync")
    wait_for(
        "the window to be active",
        lambda: pyatspi.STATE_ACTIVE in states(main_window(app)),
        seen=lambda: describe(main_window(app)),
    )


def keys(*names):
    """Presses keys as a person does, on the window that has the keyboard."""
    for name in names:
        xdotool("key", "--clearmodifiers", name)


def focused_node(app):
    """The focused control: the innermost, as a table's focused row is inside the table."""
    found = None
    for node in walk(app):
        if pyatspi.STATE_FOCUSED in states(node):
            found = node
    return found


def focused(app):
    node = focused_node(app)
    return (node.getRoleName(), node.name) if node is not None else None


def focus_place(app):
    """Where the focus is and on what: the focused control's place, once it has one in its
    window, and the control; "nowhere" when no control has the focus."""
    node = focused_node(app)
    return (place(node), node) if node is not None else ("nowhere", None)


def focus_in_sight(app):
    """The focused control, once it has its place in its window; None when there is none."""
    node = focused_node(app)
    if node is not None:
        place(node)
    return node


def in_tab_bar(node):
    parent = node.parent
    return parent is not None and any(
        parent.getChildAtIndex(i).name == "我的" for i in range(parent.childCount)
    )


def tab_until(role, name, inside=None, limit=40, key_name="Tab"):
    """Presses Tab (or `key_name`) until the focus is on `role` `name` (a '*' matches any
    text), and `inside(node)` holds when given."""

    def act(app):
        for _ in range(limit):
            before = wait_for("the focus to settle in sight", lambda: focus_place(app),
                              seen=lambda: describe(focused_node(app)))[0]

            def moved():
                now, node = focus_place(app)
                if now in ("nowhere", before):
                    return None
                return (matches(node, role, name) and (inside is None or inside(node)),)

            keys(key_name)
            (reached,) = wait_for(f"the focus to move on from {before}", moved,
                                  seen=lambda: focus_place(app)[0])
            if reached:
                return
        raise Failure(f"{key_name} never reached {role} '{name}'")

    return act


def then(*acts):
    def act(app):
        for step in acts:
            step(app)

    return act


def key(*names):
    return lambda app: keys(*names)


def remember_focus(app):
    node = wait_for("a focused control in sight", lambda: focus_in_sight(app),
                    seen=lambda: focus_place(app)[0])
    remembered["focus"] = (node.getRoleName(), node.name)


def focus_is(app, wanted):
    """None once the focus is on `wanted` (a role and a name), in sight in its window."""
    node = focus_in_sight(app)
    now = (node.getRoleName(), node.name) if node is not None else None
    return None if now == wanted else f"the focus is on {now}, not on {wanted}"


def stored_favourite(word):
    """None once a preference file under the private home lists `word` among the favourites."""
    for folder, _, files in os.walk(running["home"]):
        for name in files:
            try:
                with open(os.path.join(folder, name), encoding="utf-8") as stored:
                    text = stored.read()
            except (OSError, UnicodeDecodeError):
                continue
            if "Favorites" in text and word in text:
                return None
    return f"no stored favourite {word}"


def favourite_gone(word):
    """None once every stored list of favourites under the private home (the preferences'
    and the cloud folder's) lacks `word`, and there is at least one."""
    lists = []
    for folder, _, files in os.walk(running["home"]):
        for name in files:
            if not name.endswith(".json"):
                continue
            try:
                with open(os.path.join(folder, name), encoding="utf-8") as stored:
                    values = json.load(stored)
            except (OSError, ValueError):
                continue
            for key in ("KZORFavoritesItemsKey", "app.qelvo.favorites"):
                if isinstance(values, dict) and isinstance(values.get(key), list):
                    lists.append(values[key])
    if not lists:
        return "no stored favourites"
    holding = [favourites for favourites in lists if word in favourites]
    return f"{word} is still stored: {holding}" if holding else None


def focus_inside(app, role, parent_ok):
    node = focus_in_sight(app)
    if node is not None and node.getRoleName() == role and parent_ok(node.parent.name):
        return None
    return f"the focus is on {focused(app)}"


def press_until_shown(app, target, shown):
    """Presses `target` until `shown` appears: the results are made anew while a search runs,
    and a press on a row that the program replaces before it takes the press goes nowhere.
    A row is pressed again only once the row pressed is gone and nothing of `shown` is in the
    tree, so a press that was taken is never repeated."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        remaining = max(deadline - time.monotonic(), 0)
        seen = wait_for(f"{target[0]} '{target[1]}'",
                        lambda: find(app, *shown) or find(app, *target), remaining)
        if matches(seen, *shown):
            return
        node, _ = press(f"{target[0]} '{target[1]}'", lambda: find(app, *target))

        def outcome():
            if find(app, *shown, shown_only=False):
                return "taken"
            try:
                node.getRole()
            except GLib.GError as error:
                if gone(error):
                    return "replaced"
                raise
            return None

        if wait_for(f"{shown[0]} '{shown[1]}', or the row pressed to be replaced", outcome,
                    remaining) == "taken":
            return
        if time.monotonic() >= deadline:
            raise Failure(
                f"pressing {target[0]} '{target[1]}' never showed {shown[0]} '{shown[1]}'")


def find_in(app, outer, role, name):
    """The shown `role` `name` inside the shown `outer` (a role and a name)."""
    container = find(app, *outer)
    return find(container, role, name) if container is not None else None


def holds(container, node):
    """Whether `node` is `container` or inside it."""
    for _ in range(100):
        if node is None:
            return False
        if node == container:
            return True
        node = node.parent
    return False


def wait_for_focus_in(app, outer):
    """Waits until the focus is on a control in sight inside the shown `outer`."""
    wait_for(
        f"the focus inside {outer[0]} '{outer[1]}'",
        lambda: holds(find(app, *outer), focus_in_sight(app)),
        seen=lambda: describe(focused_node(app)),
    )


def go_back(app, name="返回 "):
    """Presses the back button (the first whose name starts with `name`) and waits until it
    has gone or names another screen: the screen before is on its way."""
    button, said = press("the back button", lambda: first_named(app, "push button", name))

    def left():
        try:
            return not still_shown(button) or button.name != said
        except GLib.GError:
            return True

    wait_for(f"the back button '{said}' to go", left)


def find_inside(table_name, role, name):
    """The row `role` `name` of the shown table `table_name`, scrolled into sight or not."""

    def look(app):
        table = find(app, "table", table_name)
        if table is None:
            return None
        for node in walk(table, shown_only=False):
            if matches(node, role, name):
                return node
        return None

    return look


def first_named(app, role, start):
    for node in walk(app):
        if node.getRoleName() == role and node.name.startswith(start):
            return node
    return None


SCREENS = [
    {
        "title": "86 home screen",
        "go": None,
        "shows": [
            expect("page tab", "86版", has=[SELECTED]),
            expect("page tab", "98版", has_not=[SELECTED]),
            expect("page tab", "学习", has_not=[SELECTED]),
            expect("page tab", "我的", has_not=[SELECTED]),
            expect("label", "五笔86版"),
            expect("page tab", "86一级简码", has_not=[SELECTED]),
            expect("table", "86版"),
            # The word and its codes, then what its key pictures show.
            expect("table cell", "上 H HHG HHGG", description="H 目"),
            expect("table cell", "您 WQIN", description="W 人，Q 金，I 水，N 已"),
            expect("push button", "随机排序"),
        ],
    },
    {
        "title": "me tab, chosen through its action",
        "go": press_tab("我的"),
        "shows": [
            expect("page tab", "我的", has=[SELECTED]),
            expect("page tab", "86版", has_not=[SELECTED]),
            expect("label", "我的"),
        ],
        "hides": [("label", "五笔86版"), ("table cell", "上 H HHG HHGG")],
    },
    {
        "title": "98 tab",
        "go": press_tab("98版"),
        "shows": [
            expect("page tab", "98版", has=[SELECTED]),
            expect("page tab", "我的", has_not=[SELECTED]),
            expect("label", "五笔98版"),
            expect("page tab", "98一级简码", has_not=[SELECTED]),
        ],
        "hides": [("label", "我的")],
    },
    {
        "title": "86 tab again",
        "go": press_tab("86版"),
        "shows": [expect("page tab", "86版", has=[SELECTED]), expect("label", "五笔86版")],
        "hides": [("label", "五笔98版")],
    },
    {
        "title": "86 one-letter codes, chosen in the title strip",
        "go": press_named("page tab", "86一级简码"),
        "shows": [
            expect("page tab", "86一级简码", has=[SELECTED]),
            expect("page tab", "86版", has=[SELECTED]),  # the tab bar's
            # One word for each letter key but Z.
            expect("table", "86一级简码", rows=25),
        ],
        "hides": [("table", "86版")],
    },
    {
        "title": "word detail, opened through a row's action",
        "go": press_first_cell,
        "shows": [
            expect("label", "上"),
            expect("push button", "返回 *"),
            # The key pictures, each letter with its key's root.
            expect("table cell", "编码：H", description="H 目"),
            expect("check box", "收藏", has_not=[CHECKED]),
            expect("push button", "在线词典"),
        ],
        "hides": [("page tab", "86一级简码")],
    },
    {
        "title": "the star, pressed",
        "go": press_named("check box", "收藏"),
        "shows": [expect("check box", "收藏", has=[CHECKED])],
        # Stored as a favourite, not only drawn as one.
        "focus": lambda app: stored_favourite("上"),
    },
    {
        "title": "share sheet",
        "go": lambda app: (remember_focus(app), press_named("push button", "分享")(app)),
        "shows": [
            expect("dialog", "分享"),
            expect("push button", "拷贝图片"),
            expect("push button", "关闭"),
        ],
    },
    {
        "title": "share sheet closed, the keyboard back where it was",
        "go": press_named("push button", "关闭"),
        "shows": [expect("check box", "收藏", has=[CHECKED])],
        "hides": [("dialog", "分享")],
        "focus": lambda app: focus_is(app, remembered["focus"]),
    },
    {
        "title": "back on the list",
        "go": go_back,
        "shows": [
            expect("page tab", "86一级简码", has=[SELECTED]),
            expect("table", "86一级简码", rows=25),
        ],
        "hides": [("check box", "收藏")],
    },
    # The same ways through the program with the keyboard alone.
    {
        "title": "keyboard: Tab reaches the tab bar, an arrow opens the next tab",
        "go": then(tab_until("page tab", "86版", inside=in_tab_bar), key("Right")),
        "shows": [expect("page tab", "98版", has=[SELECTED]), expect("label", "五笔98版")],
        "hides": [("label", "五笔86版")],
        "focus": lambda app: focus_is(app, ("page tab", "98版")),
    },
    {
        "title": "keyboard: on to the me tab",
        "go": key("Right", "Right"),
        "shows": [expect("page tab", "我的", has=[SELECTED]), expect("label", "我的")],
        "hides": [("label", "五笔98版")],
        "focus": lambda app: focus_is(app, ("page tab", "我的")),
    },
    {
        "title": "keyboard: back to the 86 tab with the arrows",
        "go": key("Left", "Left", "Left"),
        "shows": [expect("page tab", "86版", has=[SELECTED]), expect("label", "五笔86版")],
        "hides": [("label", "我的")],
    },
    {
        "title": "keyboard: the title strip's next category",
        "go": then(tab_until("page tab", "86一级简码"), key("Right")),
        "shows": [
            expect("page tab", "86二级简码", has=[SELECTED]),
            expect("table", "86二级简码"),
        ],
        "hides": [("table", "86一级简码")],
        "focus": lambda app: focus_is(app, ("page tab", "86二级简码")),
    },
    {
        "title": "keyboard: down into the list, Return opens the word",
        # The list makes its first row current as it takes the focus.
        "go": then(
            tab_until("table cell", "*", inside=lambda node: node.parent.name == "86二级简码"),
            key("Down", "Return"),
        ),
        "shows": [expect("push button", "返回 *"), expect("check box", "收藏")],
        "hides": [("table", "86二级简码")],
        # The keyboard lands on the detail's first row once it is in place.
        "focus": lambda app: focus_inside(app, "table cell", lambda table: table != "86二级简码"),
    },
    {
        "title": "keyboard: Tab to the back button, Return goes back",
        "go": then(tab_until("push button", "返回 *"), key("Return")),
        "shows": [expect("table", "86二级简码"), expect("page tab", "86二级简码", has=[SELECTED])],
        "hides": [("check box", "收藏")],
    },
]


# The screens reached from the search, the me tab and the learning tab.
SCREENS += [
    {
        "title": "search, opened with Ctrl+F",
        "go": key("ctrl+f"),
        "shows": [
            expect("dialog", "查询"),
            expect("text", "搜索"),
            expect("push button", "取消"),
            expect("push button", "单字"),
            expect("push button", "86版"),
            expect("push button", "分享"),
        ],
        "hides": [("table", "86二级简码")],
        # Typing goes to the field at once.
        "focus": lambda app: focus_is(app, ("text", "搜索")),
    },
    {
        "title": "search: typing a code lists its words",
        "go": lambda app: xdotool("type", "--delay", "50", "wq"),
        "shows": [
            expect("table", "查询结果"),
            # The block of the code's words under its heading, each read as a word row.
            expect("heading", "编码 WQ"),
            expect("table cell", "您 WQIN", description="W 人，Q 金，I 水，N 已"),
        ],
        # Last in the block, below the rows in sight: the rest of the words, told how many.
        "holds": lambda app: None
        if find_inside("查询结果", "push button", "更多…，还有 * 个")(app)
        else "no 更多… under the code's words",
    },
    {
        "title": "search: a row opened through its action",
        "go": lambda app: press_until_shown(app, ("table cell", "您 WQIN"), ("label", "您")),
        "shows": [expect("label", "您"), expect("push button", "返回 *"), expect("check box", "收藏")],
        "hides": [("text", "搜索")],
    },
    {
        "title": "search: back from the word to the results",
        "go": go_back,
        "shows": [expect("text", "搜索"), expect("heading", "编码 WQ")],
        "hides": [("check box", "收藏")],
    },
    {
        "title": "search: 更多… pressed unfolds the rest of the code's words",
        # Pressed through its action wherever the rows have scrolled it.
        "go": lambda app: press(
            "更多…", lambda: find_inside("查询结果", "push button", "更多…*")(app), in_sight=False
        ),
        "shows": [expect("table", "查询结果")],
        "hides": [("push button", "更多…*")],
        # Two rows for the letters typed, the heading, then every word of the code.
        "holds": lambda app: None
        if find(app, "table", "查询结果").childCount > 24
        and not find_inside("查询结果", "push button", "更多…*")(app)
        else "the rows did not unfold",
    },
    {
        "title": "search: 取消 closes it",
        "go": press_named("push button", "取消"),
        "shows": [expect("table", "86二级简码")],
        "hides": [("text", "搜索")],
        "focus": lambda app: None if focused(app) else "nothing has the focus",
    },
    {
        "title": "me tab's settings rows",
        "go": press_tab("我的"),
        "shows": [
            expect("page tab", "我的", has=[SELECTED]),
            expect("push button", "收藏夹", description="收藏的字"),
            expect("push button", "五笔版本", description="86版"),
            expect("push button", "主题外观"),
            expect("push button", "关于*"),
        ],
    },
    {
        "title": "me tab: the version choice, announced as a dialog",
        "go": lambda app: (remember_focus(app), press_named("push button", "五笔版本")(app)),
        "shows": [
            expect("dialog", "选择五笔版本"),
            expect("push button", "86版"),
            expect("push button", "98版"),
            expect("push button", "取消"),
        ],
    },
    {
        "title": "me tab: 98版 chosen in the dialog",
        "go": lambda app: press(
            "the dialog's 98版", lambda: find_in(app, ("dialog", "选择五笔版本"), "push button", "98版")
        ),
        "shows": [expect("push button", "五笔版本", description="98版")],
        "hides": [("dialog", "选择五笔版本")],
        "focus": lambda app: focus_is(app, remembered["focus"]),
    },
    {
        "title": "me tab: back to 86版 from the keyboard",
        "go": then(press_named("push button", "五笔版本"),
                   lambda app: wait_for_focus_in(app, ("dialog", "选择五笔版本")),
                   key("Return")),
        "shows": [expect("push button", "五笔版本", description="86版")],
        "hides": [("dialog", "选择五笔版本")],
    },
    {
        "title": "favourites, opened from the me tab",
        "go": press_named("push button", "收藏夹"),
        # The word starred on the detail above.
        "shows": [
            expect("label", "收藏夹*"),
            expect("table", "收藏夹"),
            expect("table cell", "上 H HHG HHGG"),
            expect("push button", "返回 我的"),
        ],
        "hides": [("push button", "五笔版本")],
    },
    {
        "title": "favourites: a row opened through its action",
        "go": lambda app: press("the row 上", lambda: first_named(app, "table cell", "上")),
        "shows": [expect("label", "上"), expect("check box", "收藏", has=[CHECKED])],
    },
    {
        "title": "favourites: back, then back to the me tab",
        "go": lambda app: [
            go_back(app),
            wait_for("the favourites", lambda: find(app, "push button", "返回 我的")),
            go_back(app, "返回 我的"),
        ],
        "shows": [expect("push button", "收藏夹")],
        "hides": [("table cell", "上*")],
    },
    {
        "title": "learning tab's list",
        # The articles follow the practice decks, below them in a window of this size: the
        # keyboard goes down the list to the first.
        "go": then(press_tab("学习"), tab_until("table cell", "*"),
                   tab_until("table cell", "五笔是什么", key_name="Down")),
        "shows": [
            expect("page tab", "学习", has=[SELECTED]),
            expect("table", "学习"),
            expect("table cell", "字根练习"),
        ],
        "hides": [("push button", "收藏夹")],
    },
    {
        "title": "learning: an article opened through its row's action",
        # The practice rows fill the first screen: the keyboard brings the article's row into
        # sight before its action is invoked.
        "go": then(
            lambda app: press(
                "the last row in sight", lambda: find(app, "table cell", "练习统计"),
                "SetFocus"),
            tab_until("table cell", "五笔是什么", key_name="Down"),
            lambda app: press("the row", lambda: find(app, "table cell", "五笔是什么")),
        ),
        "shows": [expect("label", "五笔是什么"), expect("push button", "返回 学习")],
        "hides": [("table", "学习")],
    },
    {
        "title": "learning: back to the list, the keyboard on the row it left",
        "go": press_named("push button", "返回 学习"),
        "shows": [expect("table", "学习"), expect("table cell", "五笔是什么")],
        "hides": [("push button", "返回 学习")],
        "focus": lambda app: focus_is(app, ("table cell", "五笔是什么")),
    },
    {
        "title": "learning: the list of the codes that differ",
        "go": lambda app: press("the row", lambda: find(app, "table cell", "86版与98版的差异")),
        "shows": [
            expect("label", "86版与98版的差异"),
            expect("table", "86版与98版的差异"),
            # The word with its code in each version.
            expect("table cell", "*，86版 *，98版 *"),
            expect("push button", "返回 学习"),
        ],
        "hides": [("table", "学习")],
    },
    {
        "title": "differences: a row opened through its action",
        "go": lambda app: press(
            "a row",
            lambda: first_named(app, "table cell", "")
            if find(app, "table", "86版与98版的差异")
            else None,
        ),
        "shows": [expect("push button", "返回 86版与98版的差异"), expect("check box", "收藏")],
        "hides": [("table", "86版与98版的差异")],
    },
    {
        "title": "the shortcut window, opened with F1",
        "go": lambda app: (remember_focus(app), keys("F1")),
        "shows": [expect("dialog", "键盘快捷键")],
    },
    {
        "title": "the shortcut window closed with Escape, the keyboard back where it was",
        "go": key("Escape"),
        "shows": [expect("push button", "返回 86版与98版的差异")],
        "hides": [("dialog", "键盘快捷键")],
        "focus": lambda app: focus_is(app, remembered["focus"]),
    },
]


def back_until(title):
    """Presses the back button until the screen `title` shows."""

    def act(app):
        def screen():
            if find(app, "label", title):
                return "there"
            return "not yet" if first_named(app, "push button", "返回 ") else None

        for _ in range(5):
            if wait_for(f"the screen {title} or a back button", screen) == "there":
                return
            go_back(app)
        raise Failure(f"going back never showed {title}")

    return act


def on_node(role, name, action):
    """Invokes `action` on the shown `role` `name`."""

    def act(app):
        press(f"{role} '{name}'", lambda: find(app, role, name), action)

    return act


# The picture viewer of the learning tab, the me tab's appearance and about screens, taking
# a favourite away, the search's block of a code's words and a web page inside the program.
SCREENS += [
    {
        "title": "learning: back to the list of articles",
        "go": back_until("学习"),
        "shows": [expect("table", "学习"), expect("page tab", "学习", has=[SELECTED])],
    },
    {
        "title": "learning: down the list to a picture, Return opens the viewer",
        "go": then(
            on_node("table cell", "五笔是什么", "SetFocus"),
            tab_until("table cell", "86版字根键盘", key_name="Down"),
            key("Return"),
        ),
        "shows": [
            # Named by the picture's title, the page told in words.
            expect("dialog", "86版字根键盘"),
            expect("image", "86版字根键盘", description="第 1 张，共 4 张"),
            expect("label", "第 1 张，共 4 张"),
            expect("push button", "关闭"),
            expect("push button", "下一张"),
        ],
        "hides": [("table", "学习")],
        "focus": lambda app: focus_is(app, ("image", "86版字根键盘")),
    },
    {
        "title": "picture: the next one through its button's action",
        "go": press_named("push button", "下一张"),
        "shows": [expect("dialog", "98版字根键盘"), expect("label", "第 2 张，共 4 张")],
        "hides": [("dialog", "86版字根键盘")],
    },
    {
        "title": "picture: the next one with the Right key",
        "go": key("Right"),
        "shows": [expect("dialog", "五个区"), expect("label", "第 3 张，共 4 张")],
    },
    {
        "title": "picture: back through the picture's own action",
        "go": on_node("image", "五个区", "Previous Page"),
        "shows": [expect("dialog", "98版字根键盘"), expect("image", "98版字根键盘")],
    },
    {
        "title": "picture: Tab reaches the close button",
        "go": tab_until("push button", "关闭"),
        "shows": [expect("dialog", "98版字根键盘")],
        "focus": lambda app: focus_is(app, ("push button", "关闭")),
    },
    {
        "title": "picture: Escape closes it, the keyboard back on the row it came from",
        "go": key("Escape"),
        "shows": [expect("table", "学习")],
        "hides": [("dialog", "98版字根键盘")],
        "focus": lambda app: focus_is(app, ("table cell", "86版字根键盘")),
    },
]


SCREENS += [
    {
        "title": "me tab: the appearance's choices, radio buttons",
        "go": then(press_tab("我的"), press_named("push button", "主题外观")),
        "shows": [
            expect("label", "设置主题"),
            expect("radio button", "跟随系统", has=[CHECKED]),
            expect("radio button", "浅色主题", has_not=[CHECKED]),
            expect("radio button", "深色主题", has_not=[CHECKED]),
            expect("push button", "返回 我的"),
        ],
        "holds": window_looks(dark=False),
    },
    {
        "title": "appearance: 深色主题 chosen through its action turns the window dark",
        "go": press_named("radio button", "深色主题"),
        "shows": [
            expect("radio button", "深色主题", has=[CHECKED]),
            expect("radio button", "跟随系统", has_not=[CHECKED]),
        ],
        "holds": window_looks(dark=True),
    },
    {
        "title": "appearance: Tab to 浅色主题, Space chooses it",
        "go": then(tab_until("radio button", "浅色主题"), key("space")),
        "shows": [
            expect("radio button", "浅色主题", has=[CHECKED]),
            expect("radio button", "深色主题", has_not=[CHECKED]),
        ],
        "focus": lambda app: focus_is(app, ("radio button", "浅色主题")),
        "holds": window_looks(dark=False),
    },
    {
        "title": "appearance: back on the me tab, which names the choice",
        "go": press_named("push button", "返回 我的"),
        "shows": [expect("push button", "主题外观", description="浅色主题")],
        "hides": [("radio button", "浅色主题")],
    },
    {
        "title": "about screen: the picture and every line named",
        # Last of the me tab's rows, below those in sight in a window of this size: pressed
        # through its action, as a screen reader does.
        "go": press_named("push button", "关于应用", in_sight=False),
        "shows": [
            expect("label", "关于Qelvo"),
            expect("image", "Qelvo 图标"),
            expect("label", "Qelvo for *"),
            expect("label", "v*"),
            expect("label", "Copyright © *"),
            expect("push button", "返回 我的"),
        ],
    },
    {
        "title": "about screen: back to the me tab",
        "go": press_named("push button", "返回 我的"),
        "shows": [expect("push button", "关于应用")],
        "hides": [("image", "Qelvo 图标")],
    },
]


SCREENS += [
    {
        "title": "favourites: a row's 取消收藏 action uncovers the confirmation, with the keyboard",
        "go": then(
            press_named("push button", "收藏夹"),
            on_node("table cell", "上 H HHG HHGG", "取消收藏"),
        ),
        "shows": [expect("push button", "取消收藏"), expect("table cell", "上 H HHG HHGG")],
        "focus": lambda app: focus_is(app, ("push button", "取消收藏")),
    },
    {
        "title": "favourites: the confirmation pressed, the row is gone",
        "go": press_named("push button", "取消收藏"),
        "shows": [expect("table", "收藏夹", rows=0)],
        "hides": [("table cell", "上*"), ("push button", "取消收藏")],
        "holds": lambda app: favourite_gone("上"),
    },
    {
        "title": "favourites: back to the me tab",
        "go": press_named("push button", "返回 我的"),
        "shows": [expect("push button", "收藏夹")],
        "hides": [("table", "收藏夹")],
    },
]


def deck_row(app, title):
    """The practice row of the deck `title`, not the article of the same name."""
    for node in walk(app):
        if matches(node, "table cell", title) and node.description.startswith("今日待复习"):
            return node
    return None


# Practice: the decks at the top of the learning tab, a drill driven from the keyboard with
# what it says read out, and the statistics.
SCREENS += [
    {
        "title": "learning: the practice decks at the top, each with its cards due",
        "go": then(press_tab("学习"), key("Home")),
        "shows": [
            expect("table cell", "一级简码", description="今日待复习 0"),
            expect("table cell", "常用二字词", description="今日待复习 0"),
        ],
    },
    {
        # Below the decks in a window of this size: the keyboard goes down the list to it.
        "title": "learning: the statistics after the decks",
        "go": then(tab_until("table cell", "*"),
                   tab_until("table cell", "练习统计", key_name="Down")),
        "shows": [
            expect("table cell", "收藏", description="今日待复习 0"),
            expect("table cell", "练习统计", description="86版"),
        ],
    },
    {
        "title": "practice: a deck opened through its row's action",
        "go": then(key("Home"),
                   lambda app: press("the deck's row", lambda: deck_row(app, "一级简码"))),
        "shows": [
            expect("panel", "一级简码 练习", description="在键盘上输入字的五笔编码*"),
            expect("push button", "开始练习"),
            expect("push button", "返回 学习"),
        ],
        "hides": [("table", "学习")],
        "focus": lambda app: focus_is(app, ("panel", "一级简码 练习")),
    },
    {
        "title": "practice: started with Return, the character to type read out",
        "go": key("Return"),
        "shows": [expect("label", "要输入的字：*")],
        "hides": [("push button", "开始练习")],
    },
    {
        "title": "practice: four wrong letters, the verdict read out with the codes",
        "go": lambda app: xdotool("type", "--delay", "50", "xxxx"),
        "shows": [expect("label", "不对，你输入的是 XXXX"), expect("label", "按任意键继续")],
    },
    {
        "title": "practice: Escape leaves, back on the decks",
        "go": key("Escape"),
        "shows": [expect("table", "学习"), expect("table cell", "一级简码*")],
        "hides": [("label", "要输入的字：*")],
        "focus": lambda app: focus_is(app, ("table cell", "一级简码")),
    },
    {
        "title": "practice: the statistics opened through their row's action",
        # Below the decks in a window of this size: pressed through its action, as a screen
        # reader does.
        "go": lambda app: press("the row",
                                lambda: find(app, "table cell", "练习统计", shown_only=False),
                                in_sight=False),
        "shows": [expect("push button", "返回 学习")],
        "hides": [("table", "学习")],
    },
    {
        "title": "practice: back from the statistics",
        "go": press_named("push button", "返回 学习"),
        "shows": [expect("table", "学习")],
        "hides": [("push button", "返回 学习")],
    },
]


def hidden_failure(app, hides):
    for role, name in hides:
        for node in walk(app):
            if matches(node, role, name):
                return f"{role} '{name}' is still shown"
    return None


def find_application(name):
    """The application `name` on the bus, once its main window is there with a size."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            window = main_window(app)
            if window is not None and extents(window)[2] > 0:
                return app
    return None


def applications():
    desktop = pyatspi.Registry.getDesktop(0)
    return [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]


PR_SET_PDEATHSIG = 1


class Children:
    """Every process the test starts, in one process group of the test's own: each is killed
    with the group on every way out of the test, and by the kernel when the test itself dies
    however it dies (an abort of this process included), so that none outlives it. What they
    write goes to a log file, not to the test's own output."""

    def __init__(self, log_path):
        self.log_path = log_path
        self.log = open(log_path, "ab", buffering=0)
        self.group = 0
        self.started = []
        self.parent = os.getpid()
        self.prctl = ctypes.CDLL(None, use_errno=True).prctl

    def _in_the_group(self):
        group, parent, prctl = self.group, self.parent, self.prctl

        def setup():  # runs in the child, between fork and exec
            os.setpgid(0, group)
            if prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0) != 0:
                os._exit(126)
            if os.getppid() != parent:
                os._exit(126)  # the test died before the line above

        return setup

    def start(self, argv, env=None, stdout=None, pass_fds=()):
        process = subprocess.Popen(
            argv,
            env=env if env is not None else os.environ,
            stdin=subprocess.DEVNULL,
            stdout=stdout if stdout is not None else self.log,
            stderr=self.log,
            pass_fds=pass_fds,
            preexec_fn=self._in_the_group(),
        )
        if not self.group:
            self.group = process.pid  # the first child leads the group
        self.started.append(process)
        return process

    def run(self, argv, capture=False):
        """Runs a short-lived tool to its end; its output is returned when captured."""
        process = self.start(argv, stdout=subprocess.PIPE if capture else None)
        try:
            out, _ = process.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            raise Failure(f"{' '.join(argv)} did not finish in {TIMEOUT:.0f} s")
        return subprocess.CompletedProcess(argv, process.returncode, out, None)

    def stop(self):
        if self.group:
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.group, sig)
                except ProcessLookupError:
                    break
                deadline = time.monotonic() + 10
                for process in self.started:
                    try:
                        process.wait(max(deadline - time.monotonic(), 0))
                    except subprocess.TimeoutExpired:
                        pass
        for process in self.started:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.log.close()

    def tail(self, lines=200):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return "".join(log.readlines()[-lines:])
        except OSError as error:
            return f"(no log: {error})"


def read_line(fd, what, process):
    """The first line a child writes to `fd`, waited for with a ceiling."""
    text = b""
    deadline = time.monotonic() + TIMEOUT
    while not text.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise Failure(f"timed out waiting for {what}; read {text!r}")
        readable, _, _ = select.select([fd], [], [], remaining)
        if readable:
            chunk = os.read(fd, 256)
            if not chunk:
                raise Failure(f"{what}: the process ended ({process.poll()}) after {text!r}")
            text += chunk
    os.close(fd)
    return text.decode().strip()


def private_folders(root, names):
    """Fresh folders under `root`; the runtime folder is the user's alone, as a session's is."""
    paths = {}
    for name in names:
        paths[name] = os.path.join(root, name)
        os.makedirs(paths[name], mode=0o700 if name == "runtime" else 0o755)
    return paths


def private_environment(folders):
    env = {
        key: value
        for key, value in os.environ.items()
        if not key.startswith(("DBUS_", "AT_SPI_", "XDG_", "QELVO_", "QT_"))
        and key not in ("DISPLAY", "WAYLAND_DISPLAY", "TMPDIR", "HOME")
    }
    env.update(
        {
            "HOME": folders["home"],
            "XDG_CONFIG_HOME": folders["config"],
            "XDG_DATA_HOME": folders["data"],
            "XDG_CACHE_HOME": folders["cache"],
            "XDG_STATE_HOME": folders["state"],
            "XDG_RUNTIME_DIR": folders["runtime"],
            "TMPDIR": folders["tmp"],
        }
    )
    return env


def start_display(children, env):
    """An X server of our own; returns its display name."""
    read_end, write_end = os.pipe()
    server = children.start(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
        env,
        pass_fds=(write_end,),
    )
    os.close(write_end)
    return ":" + read_line(read_end, "Xvfb to tell its display", server)


def bus_call(address, name, path, interface, method, reply_type):
    """One call on the bus at `address`: the callee is started by the bus when it is not
    running yet."""
    connection = Gio.DBusConnection.new_for_address_sync(
        address,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None,
        None,
    )
    try:
        reply = connection.call_sync(
            name, path, interface, method, None,
            GLib.VariantType.new(reply_type) if reply_type else None,
            Gio.DBusCallFlags.NONE, int(TIMEOUT * 1000), None)
        return reply.unpack() if reply_type else True
    finally:
        connection.close_sync(None)


def start_buses(children, env, folder):
    """A session bus of our own, then the accessibility bus it starts and the registry on it,
    each waited for until it answers; returns the two buses' addresses."""
    session = f"unix:path={folder}/session"
    read_end, write_end = os.pipe()
    daemon = children.start(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={session}",
         f"--print-address={write_end}"],
        dict(env, DBUS_SESSION_BUS_ADDRESS=session),
        pass_fds=(write_end,),
    )
    os.close(write_end)
    read_line(read_end, "the session bus to listen", daemon)
    (accessibility,) = wait_for(
        "the accessibility bus's address",
        lambda: bus_call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                         "(s)"),
    )
    wait_for(
        "the accessibility registry",
        lambda: bus_call(accessibility, "org.a11y.atspi.Registry",
                         "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Peer", "Ping",
                         None),
    )
    return session, accessibility


def run_screens(app, dumping):
    """Walks SCREENS; returns what failed."""
    failures = []
    for screen in SCREENS:
        if screen["go"]:
            try:
                screen["go"](app)
            except Failure:
                dump(app, f"{screen['title']}: what was shown when the step failed")
                raise
        try:
            wait_for(
                f"{screen['title']}",
                lambda: check_screen(app, screen["shows"]) is None
                and hidden_failure(app, screen.get("hides", [])) is None,
            )
        except Failure as failure:
            problem = safely(
                lambda: check_screen(app, screen["shows"])
                or hidden_failure(app, screen.get("hides", []))
            )
            dump(app, f"{screen['title']}: what is shown instead")
            raise Failure(f"{screen['title']}: {problem} ({failure})")
        for check in ("focus", "holds"):
            if check not in screen:
                continue
            try:
                wait_for(f"the {check}", lambda: screen[check](app) is None)
            except Failure as failure:
                dump(app, f"{screen['title']}: what is shown instead")
                raise Failure(f"{screen['title']}: {safely(lambda: screen[check](app))} ({failure})")
        # The whole tree of the screen, read as a listener meets it.
        problems = check_names(app)
        failures.extend(f"{screen['title']}: {problem}" for problem in problems)
        if dumping or problems:
            dump(app, screen["title"])
        print(f"{'not ok' if problems else 'ok'} - {screen['title']}", flush=True)
    return failures


# The window's tab names as a listener hears them in English, in the tab bar's order.
ENGLISH_TABS = ["Wubi 86", "Wubi 98", "Learn", "Me"]


def english_tab_names(app):
    """The names of the page tabs of the window's English tab bar, or None before it shows."""
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_PAGE_TAB_LIST and node.name == "Tab bar":
            return [node.getChildAtIndex(i).name for i in range(node.childCount)]
    return None


def run_in_english(app):
    """The tab bar and its tabs speak English; returns what failed."""
    try:
        wait_for("the tab bar in English", lambda: english_tab_names(app) == ENGLISH_TABS,
                 seen=lambda: f"the tab names {safely(lambda: english_tab_names(app))}")
    except Failure as failure:
        dump(app, "the window in English")
        return [str(failure)]
    try:
        press("the tab 'Me'", lambda: find(app, "page tab", "Me"))
        wait_for("the me tab's language row", lambda: find(app, "push button", "Language"),
                 seen=lambda: "no button named 'Language'")
    except Failure as failure:
        dump(app, "the me tab in English")
        return [str(failure)]
    print("ok - the window in English", flush=True)
    return []


def stop_on_terminate(signum, frame):
    raise SystemExit(128 + signum)  # so that the children are stopped on the way out


def main():
    program = os.path.abspath(sys.argv[1])
    dumping = "--dump" in sys.argv[2:]
    english = "--english" in sys.argv[2:]
    signal.signal(signal.SIGTERM, stop_on_terminate)
    signal.signal(signal.SIGHUP, stop_on_terminate)
    root = tempfile.mkdtemp(prefix="qelvo-a11y-")
    children = Children(os.path.join(root, "children.log"))
    failures = []
    try:
        # The buses and the X server keep their own folders; the program's are walked by the
        # checks of what it stored.
        services = private_folders(os.path.join(root, "services"),
                                   ("home", "config", "data", "cache", "state", "runtime", "tmp"))
        mine = private_folders(os.path.join(root, "program"),
                               ("home", "config", "data", "cache", "state", "runtime", "tmp",
                                "cloud"))
        display = start_display(children, private_environment(services))
        session, accessibility = start_buses(
            children, dict(private_environment(services), DISPLAY=display), services["runtime"])
        # This process reads the tree through the buses just started, and reads it anew each
        # time rather than from what the library kept of it.
        for key_name in [k for k in os.environ if k.startswith(("AT_SPI_", "DBUS_"))]:
            del os.environ[key_name]
        os.environ.update(
            {
                "DISPLAY": display,
                "DBUS_SESSION_BUS_ADDRESS": session,
                "AT_SPI_BUS_ADDRESS": accessibility,
                "ATSPI_NO_CACHE": "1",
            }
        )
        env = dict(
            private_environment(mine),
            DISPLAY=display,
            DBUS_SESSION_BUS_ADDRESS=session,
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            QELVO_CLOUD_DIR=mine["cloud"],
            # The window starts without the launch picture over it.
            QELVO_SKIP_LAUNCH_SCREEN="1",
            # The program's own language, or English as the desktop asks for it.
            LANG="en_US.UTF-8" if english else "C.UTF-8",
        )
        for variable in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(variable, None)
        program_process = children.start([program], env)
        running.update(children=children, program=program_process, pid=program_process.pid,
                        home=os.path.join(root, "program"))
        # A sanitizer build on a busy machine takes far longer to start than to answer later.
        app = wait_for(
            "Qelvo on the accessibility bus with its window",
            lambda: find_application("Qelvo"),
            4 * TIMEOUT,
            seen=lambda: f"the applications {applications()}",
        )
        # No window manager runs to give the window the keyboard: the test gives it.
        focus_window(app)
        failures += run_in_english(app) if english else run_screens(app, dumping)
    except Failure as failure:
        failures.append(str(failure))
    except Exception as error:  # a fault of the test itself: still stop every child
        import traceback

        traceback.print_exc()
        failures.append(f"{type(error).__name__}: {error}")
    finally:
        children.stop()
        if failures:
            print(f"== what the X server, the buses and the program wrote "
                  f"(last lines of {children.log_path}):\n{children.tail()}", file=sys.stderr)
        shutil.rmtree(root, ignore_errors=True)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
