#!/usr/bin/env python3
"""Include check of the layers and areas of app/ (docs/ARCHITECTURE.md, "Layers" and "Areas").

    python3 scripts/lib/layer_check.py <repo-root>           the check
    python3 scripts/lib/layer_check.py <repo-root> --graph   the include graph between areas

Layers, from the ground up; a file includes only its own layer and those below it:
   1  app/foundation, app/pch_core.h
   2  app/storage
   3  app/data/models
   4  app/data/api, app/data/local, app/data/images
   5  app/data/repositories
   6  app/services
   7  app/session
   8  app/features/<area>/state (the restaurant: app/features/restaurant/<room>/state)
   9  app/ui_common, app/pch_ui.h
  10  app/features/<area>/ui (the restaurant: app/features/restaurant/<room>/ui), app/app_main*
Besides:
  - an area includes another area only when its one-line DEPENDS file names it, and then only
    that area's face: its holders (state/..._provider.h); the declared graph has no cycle;
  - one area's ui never includes another's, and ui_common includes no feature at all;
  - the widget side (layers 9 and 10) includes nothing of app/data/local, the endpoints
    (app/data/api/endpoints, app/data/api/restaurant) or the store's repository, endpoint and
    service entries (app/session/entries/..._{repository,api,service,services}_provider.h):
    screens reach them through holders;
  - nothing below layer 9 includes a widget header (<QtWidgets/...>, <QtPrintSupport/...>, a
    <Qt*Widgets/...> module or a bare class header of one, quoted or not);
  - a feature's ui reads no JSON document itself (no json:: call, nothing of nlohmann named
    outside a comment): its area's state gives the document's fields as Qt types;
  - the restaurant's rooms stand in an order (ROOM_RANKS): a room includes only rooms below it,
    and its ui never includes another room's ui but the common room's.
It reads what the compiler reads: every file under app/ whatever its extension, an include
resolved from the including file's folder first and then from the include roots (app/ and the
repository), the file it lands on by the file system. What it cannot read as the compiler would
(an include of a macro, one after a comment or split over lines, %:include, #import) is an
error, as is an include that climbs out of its root, lands outside app/ or on a file in no layer.

Prints one line per problem, "file:line: <its layer> includes <path> (<why>)"; exits 1 when
there is any. Needs python3 only.
"""
import os
import re
import subprocess
import sys

# The restaurant's rooms, lowest first; a room includes only rooms of a lower rank.
ROOM_RANKS = {
    "common": 0,
    "menu": 1, "staff": 1, "kitchen": 1, "settings": 1,
    "floor": 2,
    "orders": 3, "payments": 3, "history": 3, "offline": 3, "guests": 3, "insights": 3,
    "inventory": 3,
    "shell": 4,
}

# Files of the build, not of the program: read for includes, but they sit in no layer.
BUILD_FILES = re.compile(r"(^|/)(CMakeLists\.txt|DEPENDS)$|\.(cmake|qrc|md|json|svg|png|ttf)$")

READABLE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(["<])([^">]+)[">][ \t]*(//.*|/\*.*\*/[ \t]*)?$')
# Anything the preprocessor could take for an include or an import.
LOOKS_LIKE = re.compile(r"(#|%:|\?\?=)[ \t]*(include|import|include_next)\b")
# A read of a JSON document by its own calls, which a screen leaves to its area's state.
JSON_READ = re.compile(r"\bjson::|\bnlohmann\b")


def layer_of(p):
    """The layer of a path below app/, 0 for none."""
    if p.startswith("foundation/") or p == "pch_core.h":
        return 1
    if p.startswith("storage/"):
        return 2
    if p.startswith("data/models/"):
        return 3
    if re.match(r"data/(api|local|images)/", p):
        return 4
    if p.startswith("data/repositories/"):
        return 5
    if p.startswith("services/"):
        return 6
    if p.startswith("session/"):
        return 7
    side = side_of(p)
    if side == "state":
        return 8
    if p.startswith("ui_common/") or p == "pch_ui.h":
        return 9
    if side == "ui" or re.match(r"app_main[^/]*$", p):
        return 10
    return 0


def area_of(p):
    """(area, room) of a feature path, room only for the restaurant; (None, None) elsewhere."""
    m = re.match(r"features/([^/]+)/", p)
    if not m:
        return None, None
    area = m.group(1)
    if area == "restaurant":
        r = re.match(r"features/restaurant/([^/]+)/(state|ui)/", p)
        return area, (r.group(1) if r and r.group(1) in ROOM_RANKS else None)
    return area, None


def side_of(p):
    """"state" or "ui" for a feature file in its right place, else None."""
    area, room = area_of(p)
    if area is None:
        return None
    if area == "restaurant":
        if room is None:
            return None
        return re.match(r"features/restaurant/[^/]+/(state|ui)/", p).group(1)
    m = re.match(r"features/[^/]+/(state|ui)/", p)
    return m.group(1) if m else None


def is_face(p):
    return side_of(p) == "state" and os.path.basename(p).endswith("_provider.h")


def code_of(line, in_comment):
    """(the line without its comments and string literals, whether a block comment runs on)."""
    out = []
    i = 0
    while i < len(line):
        if in_comment:
            end = line.find("*/", i)
            if end < 0:
                return "".join(out), True
            in_comment, i = False, end + 2
        elif line.startswith("//", i):
            break
        elif line.startswith("/*", i):
            in_comment, i = True, i + 2
        elif line[i] in "\"'":
            quote, i = line[i], i + 1
            while i < len(line) and line[i] != quote:
                i += 2 if line[i] == "\\" else 1
            i += 1
            out.append(" ")
        else:
            out.append(line[i])
            i += 1
    return "".join(out), in_comment


def label(n):
    return "layer %d" % n if n else "no layer"


def qt_widget_classes():
    qt = os.environ.get("KELVRA_QT_HEADERS", "")
    if not qt:
        try:
            qt = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_HEADERS"], capture_output=True,
                                text=True, check=False).stdout.strip()
        except OSError:
            qt = ""
    if not qt or not os.path.isdir(qt):
        qt = next((d for d in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6")
                   if os.path.isdir(d)), "")
    names = set()
    if qt:
        for module in os.listdir(qt):
            if re.fullmatch(r"Qt[A-Za-z]*Widgets|QtPrintSupport", module):
                folder = os.path.join(qt, module)
                names.update(n for n in os.listdir(folder)
                             if n.startswith("Q") and not n.endswith(".h"))
    return names


def is_widget_header(h, widget_names):
    module = h.split("/", 1)[0]
    if re.fullmatch(r"Qt[A-Za-z]*Widgets", module) or module == "QtPrintSupport":
        return True
    return "/" not in h and h in widget_names


def read_depends(root, area):
    path = os.path.join(root, "app", "features", area, "DEPENDS")
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as f:
        return set(f.read().split())


class Check:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.app = os.path.join(self.root, "app")
        self.problems = []
        self.edges = {}  # (from area, to area) -> count
        self.widget_names = qt_widget_classes()
        self.areas = sorted(d for d in os.listdir(os.path.join(self.app, "features"))
                            if os.path.isdir(os.path.join(self.app, "features", d))) \
            if os.path.isdir(os.path.join(self.app, "features")) else []
        self.depends = {a: read_depends(self.root, a) for a in self.areas}

    def say(self, text):
        self.problems.append(text)

    def resolve(self, rel, path):
        """(target below app/ or None, why not) the way the compiler finds a quoted include."""
        bases = [(os.path.dirname(os.path.join(self.app, rel)), True), (self.app, False),
                 (self.root, False)]
        for base, own_folder in bases:
            candidate = os.path.normpath(os.path.join(base, path))
            if not os.path.isfile(candidate):
                continue
            real = os.path.realpath(candidate)
            if not own_folder and os.path.normpath(path).startswith(".."):
                return None, "a path that climbs out of its include root"
            if real.startswith(self.app + os.sep):
                return os.path.relpath(real, self.app), None
            if real.startswith(self.root + os.sep):
                return None, "a file outside app/"
            return None, ""  # a system header reached by a relative path: not ours
        # Not found: a path meant for the project that names nothing is still a problem, as the
        # compiler would only find it by an accident of the include roots.
        if ".." in path.split("/") or re.match(r"(app/)?(foundation|storage|data|services|session|"
                                               r"features|ui_common)/", path):
            return None, "a path that names no file of app/"
        return None, ""

    def check_file(self, rel):
        mine = layer_of(rel)
        area, room = area_of(rel)
        if not mine and not BUILD_FILES.search(rel):
            self.say("app/%s: lies in no layer" % rel)
        try:
            with open(os.path.join(self.app, rel), encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
        except OSError:
            return
        in_comment = False
        for number, line in enumerate(lines, 1):
            if side_of(rel) == "ui":
                code, in_comment = code_of(line, in_comment)
                if JSON_READ.search(code):
                    self.say("app/%s:%d: %s reads a JSON document with %s (a screen's fields "
                             "come from its area's state)" % (rel, number, label(mine),
                                                              JSON_READ.search(code).group(0)))
            if not LOOKS_LIKE.search(line) or line.lstrip().startswith("//"):
                continue
            where = "app/%s:%d: %s includes" % (rel, number, label(mine))
            m = READABLE.match(line)
            if not m or line.rstrip().endswith("\\"):
                self.say("app/%s:%d: %s (an include the check cannot read)"
                         % (rel, number, line.strip()))
                continue
            opener, path = m.group(1), m.group(2)
            spelled = ("<%s>" if opener == "<" else '"%s"') % path
            target, why = self.resolve(rel, path)
            if target is None:
                if why:
                    self.say("%s %s (%s)" % (where, spelled, why))
                elif is_widget_header(path, self.widget_names) and mine and mine < 9:
                    self.say("%s %s (a widget header)" % (where, spelled))
                continue
            why = self.judge(rel, mine, area, room, target)
            if why:
                self.say("%s %s (%s)" % (where, spelled, why))

    def judge(self, rel, mine, area, room, target):
        theirs = layer_of(target)
        their_area, their_room = area_of(target)
        if area and their_area and area != their_area:
            self.edges[(area, their_area)] = self.edges.get((area, their_area), 0) + 1
        if not theirs:
            return "a file in no layer"
        if mine and theirs > mine:
            return label(theirs)
        if rel.startswith("ui_common/") and their_area:
            return "a feature, from ui_common"
        if mine >= 9 and (re.match(r"data/local/|data/api/(endpoints|restaurant)/", target) or
                          re.match(r"session/entries/.*_(repository|api|service|services)_provider\.h$",
                                   target)):
            return "storage, an endpoint or a store entry, below the holders"
        if area and their_area and area != their_area:
            if side_of(rel) == "ui" and side_of(target) == "ui":
                return "the ui of another feature"
            declared = self.depends.get(area)
            if declared is None or their_area not in declared:
                return "an area not in features/%s/DEPENDS" % area
            if not is_face(target):
                return "not a holder of %s, the face it may use" % their_area
        if area == "restaurant" == their_area and room and their_room and room != their_room:
            if ROOM_RANKS[their_room] >= ROOM_RANKS[room]:
                return "the restaurant's %s, not below %s" % (their_room, room)
            if side_of(rel) == "ui" and side_of(target) == "ui" and their_room != "common":
                return "the ui of another restaurant room"
        return None

    def check_depends(self):
        for area, declared in self.depends.items():
            if declared is None:
                self.say("app/features/%s: has no DEPENDS" % area)
                continue
            for other in sorted(declared):
                if other not in self.areas or other == area:
                    self.say("app/features/%s/DEPENDS: names %s, not another area" % (area, other))
        # No cycle in the declared graph (a depth-first walk).
        state = {}

        def walk(a, trail):
            state[a] = 1
            for b in sorted(self.depends.get(a) or ()):
                if b not in self.depends:
                    continue
                if state.get(b) == 1:
                    cycle = trail[trail.index(b):] + [b] if b in trail else [a, b]
                    self.say("app/features/DEPENDS: a cycle %s" % " -> ".join(cycle))
                elif not state.get(b):
                    walk(b, trail + [b])
            state[a] = 2

        for a in sorted(self.depends):
            if not state.get(a):
                walk(a, [a])

    def run(self):
        files = []
        for folder, _, names in os.walk(self.app):
            for name in names:
                files.append(os.path.relpath(os.path.join(folder, name), self.app))
        for rel in sorted(files):
            self.check_file(rel)
        self.check_depends()


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    root = argv[1]
    if not os.path.isdir(os.path.join(root, "app")):
        print("layer_check: no app folder under %s" % root, file=sys.stderr)
        return 2
    check = Check(root)
    check.run()
    if "--graph" in argv[2:]:
        total = 0
        for (a, b), n in sorted(check.edges.items()):
            print("%s -> %s  %d" % (a, b, n))
            total += n
        print("includes between areas: %d" % total)
        return 0
    for line in check.problems:
        print(line)
    if check.problems:
        print("layer_check: %d problem(s) against the layers" % len(check.problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
