#!/usr/bin/env bash
# mutants.sh: draws single faults at random, seeded, from the C++ lines a
# change touched, applies each to a clone of the committed HEAD, rebuilds and
# runs the tests that cover it, and says which faults no test noticed.
#
# Faults are drawn from the place a slip would be, not from where the author
# knows a test looks: every applicable site on every added or changed line of
# the diff is listed, and COUNT of them are drawn with the seed.
set -u

usage() {
  cat <<'EOF'
Usage: bash tools/mutants.sh --base REV [options]

Draws single faults at random from the non-test C++ lines (*.cpp, *.h) that
`git diff REV..HEAD` adds or changes in the repository of the current folder,
applies each, alone, to a clone of the committed HEAD, rebuilds and runs the
tests that cover it.

Options:
  --base REV      the revision the change is measured from (required)
  --seed N        the seed of the draw (default: drawn from the clock, printed)
  --count K       faults to draw (default 20)
  --jobs J        build and test parallelism (default 3)
  --ctest REGEX   whole-program tests to run, a ctest-style name regex
                  (default ^program_)
  --timeout S     seconds allowed to one test run; more counts as caught
                  (default: ten times what it took unchanged, at least 60)
  --list          print the drawn faults (file:line, operator, old and new
                  line) and stop: nothing is built
  --all           with --list: print every site that could be drawn
  --keep          keep the work folder (clone, build, logs) and say where
  --reuse DIR     use the work folder a --keep run left: its clone is moved
                  to the current HEAD and its build is brought up to date
                  (implies --keep)
  -h, --help      this text

Operators: cmp-flip (< to >=, == to !=, ...), cmp-bound (< to <=, > to >=),
and-or (&& to ||), drop-not (a unary ! removed), if-true / if-false (the
condition of an if replaced), drop-operand (a `&& x` or `|| x` removed),
drop-stmt (a one-line statement removed), const+1 / const-1 (an integer
literal moved by one), true-false (true to false and back).

For each fault: the unit-test program of the file's folder is rebuilt and run
first (stopping at the first failure), then the program and the
whole-program tests: those that caught earlier faults first, then the longest
(so that it is not left to run alone at the end), then the quickest first,
J at a time, all stopped at the first failure. A test that fails on the
unchanged build is left out and listed. Each fault prints one line:
  caught|missed|does-not-build  FILE:LINE  OPERATOR  (the test that failed)
then a summary "seed S: caught C of N drawn (B did not build; M missed)" and
the hunk of every missed fault, to be judged by hand (it gets a test, or is
named as equivalent with the reason).

The work folder is made in the repository's root as build-mutants.XXXXXX
(under the compiler cache's base folder, so the first build reuses other
build trees' objects); it is removed at the end unless kept.

Exit status: 0 when caught / built >= 0.9, 1 below (or nothing built),
2 when the setup fails (bad revision, no site to draw, clone or build of the
unchanged HEAD fails).
EOF
}

die() { echo "mutants: $*" >&2; exit 2; }

BASE="" SEED="" COUNT=20 JOBS=3 CTEST_REGEX='^program_' TIMEOUT=0 LIST=0 ALL=0 KEEP=0 REUSE=""
need_value() { [ $# -ge 2 ] || die "$1 needs a value (see --help)"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --base) need_value "$@"; BASE=$2; shift 2 ;;
    --seed) need_value "$@"; SEED=$2; shift 2 ;;
    --count) need_value "$@"; COUNT=$2; shift 2 ;;
    --jobs) need_value "$@"; JOBS=$2; shift 2 ;;
    --ctest) need_value "$@"; CTEST_REGEX=$2; shift 2 ;;
    --timeout) need_value "$@"; TIMEOUT=$2; shift 2 ;;
    --list) LIST=1; shift ;;
    --all) ALL=1; shift ;;
    --keep) KEEP=1; shift ;;
    --reuse) need_value "$@"; REUSE=$2; KEEP=1; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) die "unknown argument: $1 (see --help)" ;;
  esac
done
[ -n "$BASE" ] || die "--base REV is required (see --help)"
[ -n "$SEED" ] || SEED=$(( $(date +%s%N) % 1000000 ))
for v in "SEED:$SEED" "COUNT:$COUNT" "JOBS:$JOBS" "TIMEOUT:$TIMEOUT"; do
  [[ ${v#*:} =~ ^[0-9]+$ ]] || die "${v%%:*} must be a whole number, not '${v#*:}'"
done
[ "$COUNT" -ge 1 ] && [ "$JOBS" -ge 1 ] || die "--count and --jobs must be at least 1"
[ "$ALL" = 0 ] || [ "$LIST" = 1 ] || die "--all goes with --list"
command -v python3 >/dev/null || die "python3 is needed"

REPO=$(git rev-parse --show-toplevel 2>/dev/null) || die "not inside a git repository"
HEAD_REV=$(git -C "$REPO" rev-parse --verify -q 'HEAD^{commit}') || die "the repository has no commit"
BASE_REV=$(git -C "$REPO" rev-parse --verify -q "$BASE^{commit}") || die "no such revision: $BASE"

# The drawing and the runner; see the functions' comments.
read -r -d '' PY <<'PYEOF'
import difflib, json, os, random, re, shutil, signal, subprocess, sys, tempfile, time

# ---------------------------------------------------------------- drawing

SOURCE = re.compile(r"\.(cpp|h)$")
NOT_PRODUCT = re.compile(r"(^|/)(tests|bench|fuzz|testdata)/|_test\.cpp$|test_support")

def git(repo, *args):
    return subprocess.run(["git", "-C", repo, "-c", "core.quotepath=off"] + list(args),
                          check=True, stdout=subprocess.PIPE).stdout.decode("utf-8", "replace")

def changed_lines(repo, base, head):
    """{file: set of line numbers added or changed in head}, product sources only."""
    out = git(repo, "diff", "-U0", "--no-color", "--no-ext-diff", base, head, "--", "*.cpp", "*.h")
    lines, path, n = {}, None, 0
    for l in out.splitlines():
        if l.startswith("+++ "):
            p = l[4:]
            path = p[2:] if p.startswith("b/") else None
            if path is not None and (not SOURCE.search(path) or NOT_PRODUCT.search(path)):
                path = None
        elif l.startswith("@@"):
            m = re.match(r"@@ -\S+ \+(\d+)", l)
            n = int(m.group(1))
        elif l.startswith("+") and path is not None:
            lines.setdefault(path, set()).add(n)
            n += 1
    return lines

NUMBER_START = re.compile(r"\d|\.\d")
NUMBER = re.compile(r"(?:\d|\.\d)(?:[eEpP][+-]|'(?=\w)|[\w.])*")
RAW_PREFIX = re.compile(r"(?:u8|[uUL])?R$")

def mask(text):
    """The file's lines with comments blanked and the insides of string and
    character literals replaced by '@', position for position; preprocessor
    lines come back as None. Sites are looked for in these only."""
    out = []
    block = False       # inside /* */
    raw_end = None      # inside a raw string: its closing text
    pp = False          # a preprocessor line continued by a backslash
    for line in text.split("\n"):
        if pp or (not block and raw_end is None and line.lstrip().startswith("#")):
            pp = line.endswith("\\")
            # A block comment opened on a directive line and left open.
            s = line.split("//")[0]
            if s.rfind("/*") > s.rfind("*/"):
                block = True
            out.append(None)
            continue
        m = list(line)
        i, n = 0, len(line)
        while i < n:
            if block:
                j = line.find("*/", i)
                end = n if j < 0 else j + 2
                m[i:end] = " " * (end - i)
                block = j < 0
                i = end
            elif raw_end is not None:
                j = line.find(raw_end, i)
                end = n if j < 0 else j + len(raw_end)
                m[i:end] = "@" * (end - i)
                if j >= 0:
                    raw_end = None
                i = end
            elif line.startswith("//", i):
                m[i:] = " " * (n - i)
                i = n
            elif line.startswith("/*", i):
                block = True
                m[i:i + 2] = "  "
                i += 2
            elif NUMBER_START.match(line, i) and (i == 0 or not (line[i - 1].isalnum() or line[i - 1] == "_")):
                i = NUMBER.match(line, i).end()
            elif line[i].isalpha() or line[i] == "_":
                j = i
                while j < n and (line[j].isalnum() or line[j] == "_"):
                    j += 1
                if j < n and line[j] == '"' and RAW_PREFIX.search(line[i:j]):
                    k = line.find("(", j)
                    raw_end = ")" + line[j + 1:k] + '"' if k >= 0 else '"'
                    m[j:k + 1 if k >= 0 else n] = "@" * ((k + 1 if k >= 0 else n) - j)
                    i = k + 1 if k >= 0 else n
                else:
                    i = j
            elif line[i] in "\"'":
                q, j = line[i], i + 1
                while j < n and line[j] != q:
                    j += 2 if line[j] == "\\" else 1
                end = min(j + 1, n)
                m[i:end] = "@" * (end - i)
                i = end
            else:
                i += 1
        out.append("".join(m))
    return out

TOKEN = re.compile(r"[A-Za-z_]\w*|(?:\d|\.\d)(?:[eEpP][+-]|'(?=\w)|[\w.])*|<=>|<<=|>>=|->\*?|<<|>>|"
                   r"<=|>=|==|!=|&&|\|\||::|\+\+|--|[-+*/%&|^]=|\S")
INTEGER = re.compile(r"(0[xX][0-9a-fA-F']+|0[bB][01']+|\d[\d']*)([uUlLzZ]*)$")
FLIP = {"<": ">=", ">=": "<", ">": "<=", "<=": ">", "==": "!=", "!=": "=="}
BOUND = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
NOT_STATEMENT = {"return", "using", "typedef", "case", "default", "public", "private", "protected",
                 "template", "namespace", "class", "struct", "enum", "union", "friend",
                 "static_assert", "else", "do", "co_return", "export", "module", "import"}
DECLARATION = re.compile(
    r"(?:(?:const|constexpr|constinit|static|inline|thread_local|volatile|extern|mutable|unsigned|signed|"
    r"long|short|struct|class|enum|typename)\s+)*(?:::)?[A-Za-z_]\w*(?:\s*::\s*[A-Za-z_]\w*)*\s*(?:<.*>)?"
    r"[\s*&]*\s[\s*&]*(?:::)?[A-Za-z_~]\w*(?:::\w+)*\s*(?:[=;({\[,:]|$)")

def spaced(c, s, e):
    return (s == 0 or c[s - 1].isspace()) and (e == len(c) or c[e].isspace())

def format_int(text, value):
    body = text.replace("'", "")
    if body[:2] in ("0x", "0X"):
        digits = "%x" % value
        if any(ch in "ABCDEF" for ch in body[2:]):
            digits = digits.upper()
        return body[:2] + digits.zfill(len(body) - 2)
    if body[:2] in ("0b", "0B"):
        return body[:2] + format(value, "b")
    if len(body) > 1 and body[0] == "0":
        return "0%o" % value
    return str(value)

def int_value(body):
    body = body.replace("'", "")
    if body[:2] in ("0x", "0X"):
        return int(body[2:], 16)
    if body[:2] in ("0b", "0B"):
        return int(body[2:], 2)
    if len(body) > 1 and body[0] == "0":
        return int(body, 8)
    return int(body)

def closing(toks, k):
    """Index of the token closing the bracket toks[k], on this line, or None."""
    depth = 0
    for j in range(k, len(toks)):
        t = toks[j][0]
        if t in "([{":
            depth += 1
        elif t in ")]}":
            depth -= 1
            if depth == 0:
                return j
    return None

def operand_end(toks, k, c):
    """End column of the operand right of the && or || at toks[k], or None when
    it goes on past this line."""
    stops = {"&&", "||", ";", ",", "?", ":"} if toks[k][0] == "&&" else {"||", ";", ",", "?", ":"}
    depth, last = 0, None
    for j in range(k + 1, len(toks)):
        t, s, e = toks[j]
        if t in "([{":
            depth += 1
        elif t in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and t in stops:
            break
        last = e
    else:
        if depth:
            return None
    return last

def dropped_statement(c, prev):
    """What a one-line statement is replaced by when dropped ("" or, for the
    body of an if, for, while or else without braces, "{}"), or None when the
    line is not a whole statement that can go."""
    code = c.strip()
    if not code.endswith(";") or prev is None:
        return None
    p = prev.rstrip()
    body = p.endswith(")") or re.search(r"\belse$", p)
    if not p or (p[-1] not in ";{}:" and not body) or p.endswith("::"):
        return None
    first = TOKEN.match(code).group(0)
    if first in NOT_STATEMENT and code not in ("return;", "co_return;"):
        return None
    # A (void) cast only quiets a warning; an operator line is a declaration.
    if code.startswith("(void)") or re.search(r"\boperator\b", code):
        return None
    depth = 0
    for ch in code:
        depth += ch in "([{"
        depth -= ch in ")]}"
        if depth < 0:
            return None
    if depth or (first not in ("throw", "delete", "goto") and DECLARATION.match(code)):
        return None
    return "{}" if body else ""

def line_sites(o, c, prev):
    """[(column, operator, new line)] for one line: o as written, c masked, prev
    the masked code line before it."""
    sites = []
    if re.match(r"\s*(static_)?assert\s*\(", c):
        return sites        # the build under test is optimised: assertions are not there
    toks = [(m.group(0), m.start(), m.end()) for m in TOKEN.finditer(c)]
    def put(col, op, s, e, new):
        sites.append((col, op, o[:s] + new + o[e:]))
    for k, (t, s, e) in enumerate(toks):
        before = toks[k - 1][0] if k else ""
        after = toks[k + 1][0] if k + 1 < len(toks) else ""
        if t in FLIP and before not in ("operator", "template"):
            if t in ("<", ">") and not spaced(c, s, e):
                continue
            put(s, "cmp-flip", s, e, FLIP[t])
            if t in BOUND:
                put(s, "cmp-bound", s, e, BOUND[t])
        elif t in ("&&", "||") and spaced(c, s, e) and before != "operator":
            put(s, "and-or", s, e, "||" if t == "&&" else "&&")
            end = operand_end(toks, k, c)
            if end is not None and end > e:
                start = s
                while start > 0 and o[start - 1] in " \t":
                    start -= 1
                if start == 0:      # a continuation line: keep its indent
                    start, end = s, end + len(o[end:]) - len(o[end:].lstrip(" \t"))
                put(s, "drop-operand", start, end, "")
        elif t == "!" and before != "operator" and after not in ("", "=", ")", ";", ","):
            put(s, "drop-not", s, e, "")
        elif t == "if" and after == "(":
            j = closing(toks, k + 1)
            if j is None:
                continue
            inner = toks[k + 2:j]
            cond = c[toks[k + 1][2]:toks[j][1]].strip()
            # An init-statement or a declared condition would be left undeclared.
            if any(x[0] in (";", "=") for x in inner) or cond in ("true", "false") or not cond:
                continue
            a, b = toks[k + 1][2], toks[j][1]
            put(s, "if-true", a, b, "true")
            put(s, "if-false", a, b, "false")
        elif t in ("true", "false"):
            put(s, "true-false", s, e, "false" if t == "true" else "true")
        else:
            m = INTEGER.match(t)
            if m and before not in ("operator", "."):
                v = int_value(m.group(1))
                put(s, "const+1", s, s + len(m.group(1)), format_int(m.group(1), v + 1))
                if v > 0:
                    put(s, "const-1", s, s + len(m.group(1)), format_int(m.group(1), v - 1))
    gone = dropped_statement(c, prev)
    if gone is not None:
        indent = len(o) - len(o.lstrip())
        sites.append((indent, "drop-stmt", o[:indent] + gone if gone else ""))
    return sites

def all_sites(repo, base, head):
    changed = changed_lines(repo, base, head)
    sites, nlines = [], 0
    for path in sorted(changed):
        text = git(repo, "show", "%s:%s" % (head, path))
        orig = text.split("\n")
        masked = mask(text)
        prev = None
        for i, c in enumerate(masked):
            if i + 1 in changed[path] and c is not None and c.strip():
                nlines += 1
                seen = set()
                for col, op, new in line_sites(orig[i], c, prev):
                    if new != orig[i] and new not in seen:
                        seen.add(new)
                        sites.append({"file": path, "line": i + 1, "col": col, "op": op,
                                      "old": orig[i], "new": new})
            if c is not None and c.strip():
                prev = c
    sites.sort(key=lambda x: (x["file"], x["line"], x["col"], x["op"]))
    return sites, nlines, len(changed)

def draw(args):
    repo, base, head, seed, count, every, out = args
    sites, nlines, nfiles = all_sites(repo, base, head)
    if not sites:
        print("mutants: no site to draw: %d changed product lines in %d files" % (nlines, nfiles),
              file=sys.stderr)
        return 2
    if every == "1":
        picked = sites
        print("all %d sites on %d changed lines in %d files" % (len(sites), nlines, nfiles))
    else:
        idx = sorted(random.Random(int(seed)).sample(range(len(sites)), min(int(count), len(sites))))
        picked = [sites[i] for i in idx]
        print("seed %s: %d of %d sites drawn (%d changed lines in %d files)"
              % (seed, len(picked), len(sites), nlines, nfiles))
    if out == "-":
        for f in picked:
            print("%s:%d  %s\n  - %s\n  + %s" % (f["file"], f["line"], f["op"], f["old"], f["new"]))
    else:
        json.dump(picked, open(out, "w"), indent=1)
    return 0

# ---------------------------------------------------------------- running

class Runner:
    def __init__(self, work, jobs, timeout):
        self.work, self.jobs, self.timeout = os.path.abspath(work), jobs, timeout
        self.src, self.build = os.path.join(work, "src"), os.path.join(work, "build")
        self.env = dict(os.environ, TMPDIR=os.path.join(self.build, "tmp"))
        os.makedirs(self.env["TMPDIR"], exist_ok=True)
        self.running = []

    def log(self, path, text):
        with open(path, "a", encoding="utf-8") as f:
            f.write(text)

    def build_targets(self, targets, log):
        cmd = ["cmake", "--build", self.build, "-j", str(self.jobs), "--target"] + targets
        p = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, env=self.env)
        self.log(log, "$ %s\n%s[exit %d]\n" % (" ".join(cmd), p.stdout.decode("utf-8", "replace"),
                                                 p.returncode))
        return p.returncode == 0

    def pool(self, jobs, log, stop_on_failure):
        """Runs jobs [(name, cmd, env, cwd, timeout)] J at a time, each in a
        process group of its own (a timeout or an early stop ends whatever it
        started). Returns {name: (rc or 'timeout', output, seconds)} of the runs
        that ended, and the name of the first that failed."""
        pending, results, failed = list(jobs), {}, None
        try:
            while pending or self.running:
                while pending and len(self.running) < self.jobs and not (failed and stop_on_failure):
                    name, cmd, env, cwd, limit = pending.pop(0)
                    out = tempfile.TemporaryFile(dir=self.work)
                    p = subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                         stderr=subprocess.STDOUT, start_new_session=True)
                    self.running.append((name, p, out, time.time(), limit))
                if failed is not None and stop_on_failure:
                    self.kill_all()
                    break
                time.sleep(0.05)
                for r in list(self.running):
                    name, p, out, t0, limit = r
                    rc = p.poll()
                    if rc is None and time.time() - t0 > limit:
                        self.kill(p)
                        rc = "timeout"
                    if rc is None:
                        continue
                    self.kill(p)        # whatever it left running
                    self.running.remove(r)
                    out.seek(0)
                    text = out.read().decode("utf-8", "replace")
                    out.close()
                    results[name] = (rc, text, time.time() - t0)
                    self.log(log, "$ %s\n%s[%s, %.1f s]\n" % (name, text, rc if rc == "timeout" else
                                                              "exit %s" % rc, time.time() - t0))
                    if rc != 0 and failed is None:
                        failed = name
        finally:
            self.kill_all()
        return results, failed

    def kill(self, p):
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()

    def kill_all(self):
        for name, p, out, t0, limit in self.running:
            self.kill(p)
            out.close()
        self.running = []

    # gtest programs run in shards, one per job, like ctest's one process per test.
    def unit_jobs(self, target, excluded, fail_fast, limit):
        jobs = []
        for i in range(self.jobs):
            env = dict(self.env, GTEST_TOTAL_SHARDS=str(self.jobs), GTEST_SHARD_INDEX=str(i))
            cmd = [os.path.join(self.build, target)]
            if fail_fast:
                cmd.append("--gtest_fail_fast")
            if excluded:
                cmd.append("--gtest_filter=-" + ":".join(excluded))
            jobs.append(("%s#%d" % (target, i), cmd, env, self.build, limit))
        return jobs

def gtest_failures(text):
    """The tests a gtest run names as failed; else the one it was in when it
    ended (the code under test may end the process itself)."""
    names, running = [], None
    for l in text.splitlines():
        m = re.match(r"\[ +(RUN|OK|FAILED) +\] ([\w/]+\.[\w/]+)", l)
        if not m:
            continue
        if m.group(1) == "FAILED" and m.group(2) not in names:
            names.append(m.group(2))
        running = m.group(2) if m.group(1) == "RUN" else None
    return names or ([running] if running else [])

def subsystem_roots(src):
    text = open(os.path.join(src, "CMakeLists.txt"), encoding="utf-8").read()
    return [d for _, d in re.findall(r"^\s*blm_subsystem\(\s*(\S+)\s+([\w/]+)", text, re.M)]

def unit_targets(rel, test_dirs, roots, known):
    """The unit-test programs that cover a file: its folder's, else those of
    the folders below it, else those of the folder above, up to the library's
    root folder (the tests program of folder a/b is a_b_tests)."""
    d = os.path.dirname(rel)
    root = next((r for r in roots if d == r or d.startswith(r + "/")), None)
    if root is None:
        return []
    name = lambda td: td.replace("/", "_") + "_tests"
    cur = d
    while True:
        if cur in test_dirs:
            found = [cur]
        else:
            found = sorted(td for td in test_dirs if td.startswith(cur + "/"))
        found = [name(td) for td in found if name(td) in known]
        if found or cur == root:
            return found
        cur = os.path.dirname(cur)

def run(args):
    work, faults_json, jobs, regex, timeout, seed, head = args
    jobs, timeout = int(jobs), int(timeout)
    faults = json.load(open(faults_json))
    r = Runner(work, jobs, timeout)
    src, build, work = r.src, r.build, r.work
    logs = os.path.join(work, "logs")
    shutil.rmtree(logs, ignore_errors=True)
    os.makedirs(logs)
    setup_log = os.path.join(logs, "setup.log")
    start = time.time()

    help_out = subprocess.run(["cmake", "--build", build, "--target", "help"], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT).stdout.decode()
    known = set(re.findall(r"\b(\w+_tests)\b", help_out))
    test_dirs = {os.path.dirname(p) for p in
                 subprocess.run(["git", "-C", src, "ls-files", "*_test.cpp"], stdout=subprocess.PIPE,
                                check=True).stdout.decode().split()}
    roots = subsystem_roots(src)
    for f in faults:
        f["units"] = unit_targets(f["file"], test_dirs, roots, known)
    units = sorted({t for f in faults for t in f["units"]})
    helpers = [t for t in ("model_words",) if re.search(r"\b%s\b" % t, help_out)]

    # --- the unchanged build and its test results (kept for a reused folder) ---
    print("mutants: building the unchanged HEAD (%s)" % ", ".join(["belmokar"] + helpers + units))
    sys.stdout.flush()
    if not r.build_targets(["belmokar"] + helpers + units, setup_log):
        print("mutants: the unchanged HEAD does not build; see %s" % setup_log, file=sys.stderr)
        return 2
    base_path = os.path.join(work, "baseline.json")
    base = json.load(open(base_path)) if os.path.exists(base_path) else {}
    if base.get("commit") != head or base.get("jobs") != jobs:
        base = {"commit": head, "jobs": jobs, "units": {}, "programs": {}}
    history_path = os.path.join(work, "history.json")
    history = json.load(open(history_path)) if os.path.exists(history_path) else {}

    listing = json.loads(subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, stdout=subprocess.PIPE,
                                        check=True).stdout.decode())
    programs = {}
    for t in listing["tests"]:
        if re.search(regex, t["name"]):
            props = {p["name"]: p["value"] for p in t.get("properties", [])}
            env = dict(r.env)
            for kv in props.get("ENVIRONMENT", []):
                k, _, v = kv.partition("=")
                env[k] = v
            programs[t["name"]] = (t["command"], env, props.get("WORKING_DIRECTORY", build))
    if not programs:
        print("mutants: no whole-program test matches %r" % regex)

    todo = [t for t in units if t not in base["units"]]
    for t in todo:
        res, _ = r.pool(r.unit_jobs(t, [], False, 3600), setup_log, False)
        failing = []
        usable = True
        for rc, text, secs in res.values():
            if rc != 0:
                names = gtest_failures(text)
                failing += names
                usable = usable and bool(names)
        secs = max(s for _, _, s in res.values())
        if failing and usable:   # the rest must pass once the failing ones are left out
            res2, bad = r.pool(r.unit_jobs(t, failing, False, 3600), setup_log, False)
            usable = bad is None
        base["units"][t] = {"secs": secs, "excluded": failing, "usable": usable}
    todo = [n for n in sorted(programs) if n not in base["programs"]]
    if todo:
        print("mutants: running the %d whole-program tests once on the unchanged build" % len(todo))
        sys.stdout.flush()
        res, _ = r.pool([(n,) + programs[n] + (3600,) for n in todo], setup_log, False)
        for n in todo:
            rc, text, secs = res[n]
            base["programs"][n] = {"secs": secs, "passes": rc == 0}
    json.dump(base, open(base_path, "w"), indent=1)
    for t in units:
        b = base["units"][t]
        if not b["usable"]:
            print("baseline: %s fails unchanged and is not used" % t)
        elif b["excluded"]:
            print("baseline: %s fails unchanged; left out: %s" % (t, ", ".join(b["excluded"])))
    failing = sorted(n for n in programs if not base["programs"][n]["passes"])
    if failing:
        print("baseline: whole-program tests failing unchanged, left out: %s" % ", ".join(failing))
    print("mutants: setup took %d s" % (time.time() - start))
    sys.stdout.flush()

    def limit(secs):
        return timeout if timeout > 0 else max(60, 10 * secs)

    # --- the faults ---
    results = []
    for n, f in enumerate(faults, 1):
        t0 = time.time()
        rel = f["file"]
        path = os.path.join(src, rel)
        log = os.path.join(logs, "%02d.log" % n)
        where = "%s:%d" % (rel, f["line"])
        original = open(path, "rb").read()
        lines = original.decode("utf-8").split("\n")
        if len(lines) < f["line"] or lines[f["line"] - 1] != f["old"]:
            results.append((f, "site-gone", "", 0))
            print("%-14s  %s  %s  (the line is not as drawn)" % ("site-gone", where, f["op"]))
            continue
        lines[f["line"] - 1] = f["new"]
        status, by = "missed", ""
        try:
            open(path, "wb").write("\n".join(lines).encode("utf-8"))
            r.log(log, "%s %s\n- %s\n+ %s\n" % (where, f["op"], f["old"], f["new"]))
            usable = [t for t in f["units"] if base["units"][t]["usable"]]
            if usable and not r.build_targets(usable, log):
                status = "does-not-build"
            for t in usable:
                if status != "missed":
                    break
                b = base["units"][t]
                res, bad = r.pool(r.unit_jobs(t, b["excluded"], True, limit(b["secs"])), log, True)
                if bad:
                    rc, text, _ = res[bad]
                    names = gtest_failures(text)
                    status = "caught"
                    how = "signal %d" % -rc if rc != "timeout" and rc < 0 else "exit %s" % rc
                    by = "%s%s: %s" % ("timeout: " if rc == "timeout" else "", t, names[0] if names else how)
                    if names and rc != "timeout" and "[  FAILED  ]" not in text:
                        by += " (the process ended: %s)" % how
            if status == "missed" and not r.build_targets(["belmokar"], log):
                status = "does-not-build"
            if status == "missed":
                # Those that caught faults before first (in this file, then
                # anywhere), the quickest next; but the longest one starts at
                # once, or a fault no test catches would wait for it alone at
                # the end.
                here, anywhere = history.get(rel, {}), history.get("*", {})
                secs = lambda n: base["programs"][n]["secs"]
                order = sorted((n for n in programs if base["programs"][n]["passes"]),
                               key=lambda n: (-here.get(n, 0), -anywhere.get(n, 0), secs(n)))
                tried = [n for n in order if anywhere.get(n)]
                rest = order[len(tried):]
                if rest:
                    longest = max(rest, key=secs)
                    order = tried + [longest] + [n for n in rest if n != longest]
                res, bad = r.pool([(n,) + programs[n] + (limit(base["programs"][n]["secs"]),)
                                   for n in order], log, True)
                if bad:
                    status = "caught"
                    by = ("timeout: " if res[bad][0] == "timeout" else "") + bad
                    for key in (rel, "*"):
                        history.setdefault(key, {})[bad] = history.get(key, {}).get(bad, 0) + 1
                    json.dump(history, open(history_path, "w"), indent=1)
        finally:
            open(path, "wb").write(original)
        secs = time.time() - t0
        results.append((f, status, by, secs))
        print("%-14s  %s  %s%s  [%d s]" % (status, where, f["op"], "  (%s)" % by if by else "", secs))
        sys.stdout.flush()

    caught = sum(1 for x in results if x[1] == "caught")
    missed = [x for x in results if x[1] == "missed"]
    stillborn = sum(1 for x in results if x[1] == "does-not-build")
    gone = sum(1 for x in results if x[1] == "site-gone")
    print()
    print("seed %s: caught %d of %d drawn (%d did not build; %d missed%s)"
          % (seed, caught, len(results), stillborn, len(missed),
             "; %d sites gone" % gone if gone else ""))
    for f, _, _, _ in missed:
        text = open(os.path.join(src, f["file"]), encoding="utf-8").read().split("\n")
        new = list(text)
        new[f["line"] - 1] = f["new"]
        print("\nmissed: %s:%d  %s" % (f["file"], f["line"], f["op"]))
        sys.stdout.writelines(l + "\n" for l in difflib.unified_diff(
            text, new, "a/" + f["file"], "b/" + f["file"], lineterm="", n=3))
    print("mutants: %d s in all, %d s for the faults (logs in %s)"
          % (time.time() - start, sum(x[3] for x in results), logs))
    built = caught + len(missed)
    return 0 if built and caught >= 0.9 * built else 1

if __name__ == "__main__":
    try:
        sys.exit(draw(sys.argv[2:]) if sys.argv[1] == "draw" else run(sys.argv[2:]))
    except KeyboardInterrupt:
        sys.exit(130)
    except BrokenPipeError:     # a listing cut short by its reader
        sys.exit(0)
PYEOF

if [ "$LIST" = 1 ]; then
  python3 -c "$PY" draw "$REPO" "$BASE_REV" "$HEAD_REV" "$SEED" "$COUNT" "$ALL" -
  exit $?
fi

if [ -n "$(git -C "$REPO" status --porcelain --untracked-files=no)" ]; then
  echo "mutants: note: uncommitted changes are neither drawn from nor tested"
fi

if [ -n "$REUSE" ]; then
  WORK=$(cd "$REUSE" 2>/dev/null && pwd) || die "no work folder $REUSE"
  [ -d "$WORK/src/.git" ] && [ -f "$WORK/build/CMakeCache.txt" ] || die "$WORK is not a kept work folder"
else
  WORK=$(mktemp -d "$REPO/build-mutants.XXXXXX") || die "cannot make a work folder"
fi
# Some tests open their scratch files as an unprivileged user: the folders
# above the build's scratch folder must be open to all (mktemp makes 0700).
chmod 755 "$WORK"
cleanup() {
  if [ "$KEEP" = 1 ]; then
    echo "mutants: work folder kept: $WORK (use it again with --reuse $WORK)"
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

python3 -c "$PY" draw "$REPO" "$BASE_REV" "$HEAD_REV" "$SEED" "$COUNT" 0 "$WORK/faults.json" || exit 2

if [ ! -d "$WORK/src/.git" ]; then
  git clone -q --no-checkout "$REPO" "$WORK/src" || die "cannot clone $REPO"
fi
git -C "$WORK/src" fetch -q "$REPO" HEAD && git -C "$WORK/src" checkout -q -f --detach FETCH_HEAD \
  || die "cannot bring the clone to $HEAD_REV"
[ "$(git -C "$WORK/src" rev-parse HEAD)" = "$HEAD_REV" ] || die "the clone is not at $HEAD_REV"
echo "mutants: commit $(git -C "$WORK/src" rev-parse --short HEAD), work folder $WORK"

if [ ! -f "$WORK/build/CMakeCache.txt" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$WORK/src" -B "$WORK/build" -DCMAKE_BUILD_TYPE=Release -DBLM_BENCH=OFF "${launcher[@]}" \
    >"$WORK/configure.log" 2>&1 || { tail -20 "$WORK/configure.log" >&2; die "configure failed"; }
fi

python3 -c "$PY" run "$WORK" "$WORK/faults.json" "$JOBS" "$CTEST_REGEX" "$TIMEOUT" "$SEED" "$HEAD_REV"
