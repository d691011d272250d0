#!/usr/bin/env python3
"""Reads the installer's NSIS script and fails when the installer, which runs as administrator, could start
Lumivex.exe itself: the program would then run elevated until the user logs off. The finish page must hand the
start to the shell (explorer.exe, the signed-in user's), and nothing else in the script may start the program.

    finish_page_test.py <tools/installer/lumivex.nsi>
"""
import re
import sys

failures = []
script = open(sys.argv[1], encoding="utf-8").read()
# Comments out: a ";" or "#" outside quotes starts one.
lines = []
for line in script.splitlines():
    kept, quote = "", None
    for c in line:
        if quote:
            quote = None if c == quote else quote
        elif c in "'\"`":
            quote = c
        elif c in ";#":
            break
        kept += c
    lines.append(kept.strip())

defines = {}
for line in lines:
    m = re.match(r"!define\s+(\S+)\s*(.*)$", line)
    if m:
        defines[m.group(1)] = m.group(2).strip()

# MUI_FINISHPAGE_RUN with a value runs that file with the installer's own (administrator's) token.
if defines.get("MUI_FINISHPAGE_RUN", ""):
    failures.append("MUI_FINISHPAGE_RUN runs the program directly: " + defines["MUI_FINISHPAGE_RUN"])
run_function = defines.get("MUI_FINISHPAGE_RUN_FUNCTION", "")
if "MUI_FINISHPAGE_RUN" in defines and not run_function:
    failures.append("the finish page's run option has no MUI_FINISHPAGE_RUN_FUNCTION")

# Every instruction that starts a program, in which function it stands.
function, starts = None, []
for line in lines:
    m = re.match(r"Function\s+(\S+)", line)
    if m:
        function = m.group(1)
    elif line.startswith("FunctionEnd"):
        function = None
    elif re.match(r"(Exec|ExecWait|ExecShell|ExecShellWait|UAC::\w+)\b", line) or "CreateProcess" in line:
        starts.append((function, line))

program = re.compile(r"lumivex\.exe", re.IGNORECASE)
through_shell = re.compile(r"""^Exec\s+'"\$WINDIR\\explorer\.exe"\s+"\$INSTDIR\\Lumivex\.exe"'$""", re.IGNORECASE)
started_by_finish_page = False
for function, line in starts:
    if not program.search(line):
        continue
    if function == run_function and run_function and through_shell.match(line):
        started_by_finish_page = True
    else:
        failures.append("Lumivex.exe started with the installer's token (in %s): %s" % (function or "a section", line))
if run_function and not started_by_finish_page:
    failures.append("the run function %s does not start Lumivex.exe through explorer.exe" % run_function)

for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
