#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Qelvo: learn and look up Wubi codes.
"""Drives Qelvo as a screen reader does, through the real AT-SPI bus.

Run it inside a private D-Bus session (dbus-run-session); it starts its own X server (Xvfb)
and the program with accessibility on, then walks the accessible tree, invokes actions and
checks what the window shows afterwards.

    bus_test.py PATH/TO/qelvo [--dump]

--dump also prints the tree of each screen (what a screen reader can reach); the tree of a
screen that fails is printed in any case.

Each screen is one entry of SCREENS: how to reach it from the previous one, and what must then
be shown. A new screen is one more entry.
"""

import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = float(os.environ.get("QELVO_A11Y_TIMEOUT", "60"))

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


def states(node):
    return set(node.getState().getStates())


def showing(node):
    return pyatspi.STATE_SHOWING in states(node)


def walk(node, shown_only=True):
    """Every node under `node`, depth first; hidden branches are skipped when asked."""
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


def wait_for(what, condition, timeout=TIMEOUT):
    """Waits until `condition()` gives something true and returns it; fails after `timeout`."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            result = condition()
            if result:
                return result
        except Exception as error:  # a node may go away while it is read
            last_error = error
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))


def find(app, role, name, shown_only=True):
    for node in walk(app, shown_only):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def press(node, action="Press"):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            if not actions.doAction(i):
                raise Failure(f"{action} on {node.getRoleName()} '{node.name}' was refused")
            return
    names = [actions.getName(i) for i in range(actions.nActions)]
    raise Failure(f"{node.getRoleName()} '{node.name}' has no {action} action, only {names}")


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


def action_names(node):
    try:
        actions = node.queryAction()
        return [actions.getName(i) for i in range(actions.nActions)]
    except NotImplementedError:
        return []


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
def press_named(role, name):
    def act(app):
        node = wait_for(f"{role} '{name}'", lambda: find(app, role, name))
        press(node)

    return act


def tab_bar(app):
    """The window's tab bar: the list of page tabs that holds the me tab."""
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_PAGE_TAB_LIST:
            if any(node.getChildAtIndex(i).name == "我的" for i in range(node.childCount)):
                return node
    return None


def press_tab(name):
    def act(app):
        bar = wait_for("the tab bar", lambda: tab_bar(app))
        tab = wait_for(f"the tab '{name}'", lambda: find(bar, "page tab", name))
        press(tab)

    return act


def press_first_cell(app):
    cell = wait_for("a word row", lambda: first_cell(app))
    press(cell)




remembered = {}
keyboard = {}


def xdotool(*arguments):
    env = dict(os.environ, DISPLAY=keyboard["display"])
    done = subprocess.run(["xdotool", *arguments], env=env, timeout=TIMEOUT,
                          stdout=subprocess.DEVNULL)
    if done.returncode != 0:
        raise Failure(f"xdotool {' '.join(arguments)} failed")


def window_brightness():
    """How bright the program's window looks, from 0 (black) to 1 (white): the mean of a
    picture of it taken from the X server, every few pixels."""
    env = dict(os.environ, DISPLAY=keyboard["display"])
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(keyboard["pid"]), "--name", "^Qelvo$"],
        env=env, timeout=TIMEOUT, capture_output=True, text=True)
    window = found.stdout.split()[0]
    picture = subprocess.run(["xwd", "-silent", "-id", window], env=env, timeout=TIMEOUT,
                             capture_output=True, check=True).stdout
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


def focus_window():
    xdotool("search", "--sync", "--onlyvisible", "--pid", str(keyboard["pid"]), "--name",
            "^Qelvo$", "windowfocus", "--sync")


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


def where(node):
    """What tells two controls apart that share a role and a name: their place."""
    if node is None:
        return None
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (node.getRoleName(), node.name, box.x, box.y, box.width, box.height)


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
            before = where(focused_node(app))
            keys(key_name)
            wait_for("the focus to move", lambda: where(focused_node(app)) not in (None, before), 10)
            node = focused_node(app)
            if matches(node, role, name) and (inside is None or inside(node)):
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
    remembered["focus"] = wait_for("a focused control", lambda: focused(app))


def focus_is(app, wanted):
    now = focused(app)
    return None if now == wanted else f"the focus is on {now}, not on {wanted}"


def stored_favourite(word):
    """None once a preference file under the private home lists `word` among the favourites."""
    for folder, _, files in os.walk(keyboard["home"]):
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
    for folder, _, files in os.walk(keyboard["home"]):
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
    node = focused_node(app)
    if node is not None and node.getRoleName() == role and parent_ok(node.parent.name):
        return None
    return f"the focus is on {focused(app)}"


def press_until_shown(app, target, shown):
    """Presses `target` until `shown` appears: the results are made anew while a search runs,
    and a press on a row that is being replaced goes nowhere."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        node = wait_for(f"{target[0]} '{target[1]}'", lambda: find(app, *target) or find(app, *shown))
        if matches(node, *shown):
            return
        press(node)
        try:
            wait_for(f"{shown[0]} '{shown[1]}'", lambda: find(app, *shown), 3)
            return
        except Failure:
            pass
    raise Failure(f"pressing {target[0]} '{target[1]}' never showed {shown[0]} '{shown[1]}'")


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
        "go": lambda app: press(
            wait_for("the back button", lambda: first_named(app, "push button", "返回 "))
        ),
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
        "go": lambda app: press(
            wait_for("the back button", lambda: first_named(app, "push button", "返回 "))
        ),
        "shows": [expect("text", "搜索"), expect("heading", "编码 WQ")],
        "hides": [("check box", "收藏")],
    },
    {
        "title": "search: 更多… pressed unfolds the rest of the code's words",
        "go": lambda app: press(
            wait_for("更多…", lambda: find_inside("查询结果", "push button", "更多…*")(app))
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
            wait_for("the dialog's 98版", lambda: find(
                wait_for("the dialog", lambda: find(app, "dialog", "选择五笔版本")),
                "push button", "98版"))
        ),
        "shows": [expect("push button", "五笔版本", description="98版")],
        "hides": [("dialog", "选择五笔版本")],
        "focus": lambda app: focus_is(app, remembered["focus"]),
    },
    {
        "title": "me tab: back to 86版 from the keyboard",
        "go": then(press_named("push button", "五笔版本"),
                   lambda app: wait_for("the dialog", lambda: find(app, "dialog", "选择五笔版本")),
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
        "go": lambda app: press(wait_for("the row 上", lambda: first_named(app, "table cell", "上"))),
        "shows": [expect("label", "上"), expect("check box", "收藏", has=[CHECKED])],
    },
    {
        "title": "favourites: back, then back to the me tab",
        "go": lambda app: [
            press(wait_for("the back button", lambda: first_named(app, "push button", "返回 "))),
            wait_for("the favourites", lambda: find(app, "push button", "返回 我的")),
            press(wait_for("the back button", lambda: find(app, "push button", "返回 我的"))),
        ],
        "shows": [expect("push button", "收藏夹")],
        "hides": [("table cell", "上*")],
    },
    {
        "title": "learning tab's list",
        "go": press_tab("学习"),
        "shows": [
            expect("page tab", "学习", has=[SELECTED]),
            expect("table", "学习"),
            expect("table cell", "五笔是什么"),
        ],
        "hides": [("push button", "收藏夹")],
    },
    {
        "title": "learning: an article opened through its row's action",
        "go": lambda app: press(wait_for("the row", lambda: find(app, "table cell", "五笔是什么"))),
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
        "go": lambda app: press(
            wait_for("the row", lambda: find(app, "table cell", "86版与98版的差异"))
        ),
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
            wait_for("a row", lambda: first_named(app, "table cell", "") if find(app, "table", "86版与98版的差异") else None)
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
        for _ in range(5):
            if find(app, "label", title):
                return
            press(wait_for("the back button", lambda: first_named(app, "push button", "返回 ")))
            wait_for("the screen before", lambda: find(app, "label", title) or first_named(
                app, "push button", "返回 "), 10)
        raise Failure(f"going back never showed {title}")

    return act


def on_node(role, name, action):
    """Invokes `action` on the shown `role` `name`."""

    def act(app):
        press(wait_for(f"{role} '{name}'", lambda: find(app, role, name)), action)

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
        "go": press_named("push button", "关于应用"),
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
            expect("table cell", "收藏", description="今日待复习 0"),
            expect("table cell", "练习统计", description="86版"),
        ],
    },
    {
        "title": "practice: a deck opened through its row's action",
        "go": lambda app: press(wait_for("the deck's row", lambda: deck_row(app, "一级简码"))),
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
        "go": lambda app: press(wait_for("the row", lambda: find(app, "table cell", "练习统计"))),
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
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name and app.childCount > 0:
            return app
    return None


def start_display():
    """An X server of our own; returns (process, display name)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
        pass_fds=(write_end,),
        stderr=subprocess.DEVNULL,
    )
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + TIMEOUT
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        raise Failure("Xvfb did not start")
    return server, ":" + number.decode().strip()


def main():
    program = sys.argv[1]
    dumping = "--dump" in sys.argv[2:]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("run inside dbus-run-session", file=sys.stderr)
        return 2
    server, display = start_display()
    home = tempfile.TemporaryDirectory(prefix="qelvo-a11y-")
    env = dict(os.environ)
    env.update(
        {
            "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "HOME": home.name,
            "XDG_CONFIG_HOME": os.path.join(home.name, ".config"),
            "XDG_DATA_HOME": os.path.join(home.name, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home.name, ".cache"),
            # A runtime folder of its own, so that no other running Qelvo takes this start.
            "XDG_RUNTIME_DIR": home.name,
        }
    )
    app_process = subprocess.Popen([program], env=env)
    failures = []
    try:
        # A sanitizer build on a busy machine takes far longer to start than to answer later.
        app = wait_for(
            "Qelvo on the accessibility bus", lambda: find_application("Qelvo"), 4 * TIMEOUT
        )
        # No window manager runs to give the window the keyboard: the test gives it.
        keyboard.update(display=display, pid=app_process.pid, home=home.name)
        focus_window()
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
            except Failure:
                problem = check_screen(app, screen["shows"]) or hidden_failure(
                    app, screen.get("hides", [])
                )
                dump(app, f"{screen['title']}: what is shown instead")
                raise Failure(f"{screen['title']}: {problem}")
            for check in ("focus", "holds"):
                if check not in screen:
                    continue
                try:
                    wait_for(f"the {check}", lambda: screen[check](app) is None)
                except Failure:
                    dump(app, f"{screen['title']}: what is shown instead")
                    raise Failure(f"{screen['title']}: {screen[check](app)}")
            # The whole tree of the screen, read as a listener meets it.
            problems = check_names(app)
            failures.extend(f"{screen['title']}: {problem}" for problem in problems)
            if dumping or problems:
                dump(app, screen["title"])
            print(f"{'not ok' if problems else 'ok'} - {screen['title']}")
    except Failure as failure:
        failures.append(str(failure))
    finally:
        app_process.terminate()
        try:
            app_process.wait(10)
        except subprocess.TimeoutExpired:
            app_process.kill()
        server.terminate()
        server.wait()
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
