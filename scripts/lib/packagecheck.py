#!/usr/bin/env python3
"""Reads the traces of a build (strace -ff files), maps every file the build opened or ran
under /usr to the Debian package that owns it and names each package that the install list
does not bring.

Usage: packagecheck.py TRACE_DIR PRESENT_FILE
PRESENT_FILE holds the packages a new machine has after installing the list, one a line.
Exit status 1 when a package is missing, with one line per package and the file that needed it.
"""
import os
import re
import subprocess
import sys

# The system folders; /lib, /bin and friends are /usr's on a merged-usr system.
SYSTEM = ("/usr/", "/lib/", "/lib64/", "/bin/", "/sbin/", "/opt/")
MERGED = ("/lib/", "/lib64/", "/bin/", "/sbin/")
# Files a build may open that no package owns: caches and databases generated on the machine.
GENERATED = re.compile(r"(\.cache$|/locale-archive$|/__pycache__/|\.pyc$|/ld\.so\.cache$)")
# Files the tools read only when they are there: the C library's locale aliases and message
# catalogues, and the plugins the binutils load from their plugin folder (clang's LLVMgold,
# with the libraries it loads in turn). A machine without them builds the same.
# clang looks for a CUDA installation at every start. In the window test, libX11 loads
# libXcursor and a cursor theme when there are, Qt looks for icon themes, and Mesa reads
# every file of drirc.d.
OPTIONAL = re.compile(r"^/usr/share/locale/(locale\.alias$|.*\.mo$)|^/usr/local/cuda|"
                      r"^/usr/share/icons/|/libXcursor\.so|^/usr/share/drirc\.d/")
PLUGINS = re.compile(r"^/usr/lib/bfd-plugins/")
# Programs that CMake and Qt's CMake files run only when they are there (find_package(PkgConfig
# QUIET), to look for optional libraries): their processes are not counted.
PROBES = {"pkg-config", "pkgconf", "x86_64-linux-gnu-pkg-config"}
# Nor are tools only asked who they are: CMake runs what it finds with --help or --version to
# tell which it is (ld.lld beside clang, say), and uses another when it is absent.
IDENTIFY = re.compile(r'^execve\("[^"]*", \["[^"]*", "(--help|--version|-v|-V)"\], ')

CALL = re.compile(r'^(open|openat|openat2|execve|execveat)\((?:AT_FDCWD, )?"((?:[^"\\]|\\.)*)"')
# A 64-bit link looks for the libraries its libraries need in every folder of ld.so.conf, the
# 32-bit multiarch folder too (sorted before the 64-bit one), and passes over what it finds
# there as incompatible: those opens need nothing. A link for i386 says so ("-m elf_i386").
LINKERS = {"ld", "ld.bfd", "ld.gold", "ld.lld", "x86_64-linux-gnu-ld", "x86_64-linux-gnu-ld.bfd"}
FOREIGN_ARCH = "/i386-linux-gnu/"


def opened_files(trace_dir):
    """Every absolute system path the traced processes opened or executed."""
    paths = set()
    for name in os.listdir(trace_dir):
        with open(os.path.join(trace_dir, name), errors="replace") as trace:
            passed_over = None
            for number, line in enumerate(trace):
                match = CALL.match(line)
                if not match:
                    continue
                if number == 0 and match.group(1).startswith("execve") and \
                        (os.path.basename(match.group(2)) in PROBES or IDENTIFY.match(line)):
                    break
                if number == 0 and match.group(1).startswith("execve") and \
                        os.path.basename(match.group(2)) in LINKERS and "elf_i386" not in line:
                    passed_over = FOREIGN_ARCH
                path = match.group(2).encode().decode("unicode_escape", errors="replace")
                if not path.startswith("/"):
                    continue  # relative to the build folder
                if passed_over and passed_over in path:
                    continue
                path = os.path.normpath(path)
                if path.startswith(SYSTEM) and not OPTIONAL.search(path) and not os.path.isdir(path):
                    paths.add(path)
    return paths


def spellings(path):
    """The path as dpkg may list it: as opened, and with or without /usr on merged-usr."""
    names = {path}
    if path.startswith("/usr/") and path[4:].startswith(MERGED):
        names.add(path[4:])
    elif path.startswith(MERGED):
        names.add("/usr" + path)
    return names


def native_architecture():
    result = subprocess.run(["dpkg", "--print-architecture"], text=True, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    return result.stdout.strip()


NATIVE = native_architecture()


def package_name(name):
    """A package as dpkg and apt name it, the native architecture dropped: "libgl1" for the
    machine's own, "libgl1:i386" for another architecture's (they are different packages)."""
    name = name.strip()
    if ":" in name:
        base, arch = name.split(":", 1)
        if arch in (NATIVE, "all"):
            return base
    return name


def owners_of(paths):
    """Maps each path to the packages dpkg names as its owners (see package_name)."""
    owners = {}
    paths = sorted(paths)
    for start in range(0, len(paths), 400):
        result = subprocess.run(["dpkg-query", "-S"] + paths[start:start + 400], text=True,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        for line in result.stdout.splitlines():
            # Diversions are reported on lines of their own; the owner has a line too.
            if line.startswith("diversion by ") or ": " not in line:
                continue
            packages, path = line.split(": ", 1)
            owners.setdefault(path, set()).update(
                package_name(package) for package in packages.split(","))
    return owners


def closure(package):
    """The package and everything it depends on, recommendations left out."""
    result = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
         "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", package],
        text=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return {package_name(line) for line in result.stdout.splitlines()
            if line and not line.startswith((" ", "<"))}


def main():
    trace_dir, present_file = sys.argv[1], sys.argv[2]
    with open(present_file) as listing:
        present = {package_name(line) for line in listing if line.strip()}
    files = opened_files(trace_dir)
    # A file counts for its own owner and, when it is a link (an alternative, a library's
    # development link), for the owner of the file it leads to.
    names = {}
    for path in files:
        names[path] = [spellings(path), spellings(os.path.realpath(path))]
    owners = owners_of(set().union(*(a | b for a, b in names.values())) if names else set())

    # What the optional plugins bring with them may be absent too.
    plugins = {path for path in files if PLUGINS.match(path)}
    tolerated = set()
    for path in plugins:
        for package in set().union(*(owners.get(name, set()) for name in names[path][0])):
            tolerated |= closure(package)
    files -= plugins

    missing = {}   # package alternatives -> the first file that needed them
    unowned = []
    for path in sorted(files):
        owned = False
        for spelled in names[path]:
            packages = set().union(*(owners.get(name, set()) for name in spelled))
            if not packages:
                continue
            owned = True
            if not packages & present and not packages & tolerated:
                missing.setdefault(" or ".join(sorted(packages)), path)
        if not owned:
            unowned.append(path)

    local = [path for path in unowned if path.startswith(("/usr/local/", "/opt/"))]
    other = [path for path in unowned if path not in local and not GENERATED.search(path)]
    print(f"  {len(files)} system files opened, {len(unowned)} owned by no package")
    for path in other[:10]:
        print(f"  note: owned by no package: {path}")
    for package, path in sorted(missing.items()):
        print(f"  MISSING {package}: needed for {path}")
    for path in local:
        print(f"  MISSING: {path} belongs to no package (installed by hand?)")
    return 1 if missing or local else 0


if __name__ == "__main__":
    sys.exit(main())
