#!/usr/bin/env python3
"""Names a unity build would see twice: file-local names (anonymous namespace,
static) defined at column 0 in two .cpp files of one library folder, the
enumerators of a file-local plain enum written on one line included. A
`using namespace` repeated in several files is harmless and not listed; one
that brings in a name another file keeps local shows as a compile error.

  unity_clash.py src            lists the names and the files that hold them
  unity_clash.py src --cmake    writes the fewest sources that must compile on
                                their own to cmake/UnitySeparate.cmake"""
import os, re, sys, collections
root = sys.argv[1]
clashes = []
libs = {}
for dp, dn, fn in os.walk(root):
    if 'CMakeLists.txt' in fn and dp != root:
        txt = open(os.path.join(dp, 'CMakeLists.txt')).read()
        if 'quorvane_library' in txt or 'quorvane_test' in txt:
            libs[dp] = []
def lib_of(path):
    d = os.path.dirname(path)
    while d and d not in libs:
        d = os.path.dirname(d)
    return d
for dp, dn, fn in os.walk(root):
    for f in fn:
        if f.endswith('.cpp'):
            p = os.path.join(dp, f); l = lib_of(p)
            if l: libs[l].append(p)
pat = [re.compile(r'^(?:static\s+)?(?:inline\s+)?(?:constexpr\s+|const\s+)*[\w:<>,\s\*&]+?[\s\*&](\w+)\s*\('),
       re.compile(r'^(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)'),
       re.compile(r'^using\s+(\w+)\s*='),
       re.compile(r'^(?:static\s+)?(?:constexpr|const)\s+[\w:<>,\s\*&]+?\b(\w+)\s*(?:\[|=|\{|;)'),
       re.compile(r'^(?:static\s+)?[\w:<>,\*&]+\s+(\w+)\s*(?:=|\{|;)'),
       re.compile(r'^#define\s+(\w+)')]
enumerators = re.compile(r'^enum\s+\w+\s*(?::\s*[\w:]+\s*)?\{([^}]*)\}')
for l, files in sorted(libs.items()):
    names = collections.defaultdict(set)
    for p in files:
        depth = 0          # braces open before this line (strings and comments ignored roughly)
        anon_at = []       # depths at which anonymous namespaces opened
        for line in open(p, errors='replace'):
            code = re.sub(r'"(\\.|[^"\\])*"|\'(\\.|[^\'\\])*\'|//.*', '', line)
            opening = re.match(r'^namespace\s*\{', line)
            top = depth == (anon_at[-1] + 1 if anon_at else -1)
            local = (top and not opening) or (depth <= 1 and (line.startswith('static ') or line.startswith('#define')))
            if opening:
                anon_at.append(depth)
            depth += code.count('{') - code.count('}')
            while anon_at and depth <= anon_at[-1]:
                anon_at.pop()
            if not local: continue
            e = enumerators.match(line)
            if e:
                for item in e.group(1).split(','):
                    n = item.split('=')[0].strip()
                    if n:
                        names[n].add(os.path.relpath(p, root))
            for r in pat:
                m = r.match(line)
                if m and m.group(1) not in ('if','for','while','switch','return','main','operator'):
                    names[m.group(1)].add(os.path.relpath(p, root)); break
    for n, fs in sorted(names.items()):
        if len(fs) > 1:
            clashes.append(set(fs))
            if '--cmake' not in sys.argv: print(f'{os.path.relpath(l, root)}: {n}: {" ".join(sorted(fs))}')
if '--cmake' in sys.argv:
    # Greedy: take out the file that stands in most unresolved clashes.
    out = set()
    while True:
        left = [sorted(c - out) for c in clashes if len(c - out) > 1]
        if not left:
            break
        count = collections.Counter(f for c in left for f in c)
        # Ties go to the first name in order, so the list is the same each run.
        out.add(min(count, key=lambda f: (-count[f], f)))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, '..', 'cmake', 'UnitySeparate.cmake'), 'w') as f:
        f.write("""# Sources (relative to src/) that stay out of their library's unity units: a
# name they keep file-local (anonymous namespace, static, #define) is also
# file-local in another source of the same library, and one unit cannot hold
# both. Written by `scripts/unity_clash.py src --cmake`, which also lists the
# names without --cmake.
set(QV_UNITY_SEPARATE
""")
        for x in sorted(out):
            f.write(f"  {x}\n")
        f.write(")\n")
    print(f"{len(out)} sources compile on their own")
