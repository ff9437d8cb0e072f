#!/usr/bin/env bash
# Finds file-local names that two sources of one target share. scripts/test.sh compiles sources in
# batches of eight, so such a clash breaks the build only once a new file shifts both into one
# batch; here each target's sources are parsed together as one (syntax only), so every clash shows
# now. Run after scripts/test.sh has built build-test/ (its generated sources must exist).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

python3 - "$build" "$out" <<'EOF' >"$out/commands"
import collections, json, os, re, shlex, sys
build, out = sys.argv[1:]
batches = collections.defaultdict(list)
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    if "/Unity/unity_" in entry["file"]:
        batches[os.path.dirname(os.path.dirname(entry["file"]))].append(entry)
for target_dir, entries in sorted(batches.items()):
    target = os.path.basename(target_dir)
    whole = os.path.join(out, target + ".cxx")
    with open(whole, "w") as f:
        for entry in sorted(entries, key=lambda e: e["file"]):
            f.writelines(l for l in open(entry["file"]) if l.startswith("#include"))
    command = re.sub(r" -o \S+ -c \S+", " -fsyntax-only -o /dev/null -c " + whole, entries[0]["command"])
    log = os.path.join(out, target + ".log")
    print(f"cd {shlex.quote(entries[0]['directory'])} && {command} >{log} 2>&1 || echo {target}")
EOF
failed=$(xargs -d '\n' -P "$(nproc)" -I{} bash -c '{}' <"$out/commands")
if [ -n "$failed" ]; then
  for target in $failed; do
    echo "== ${target%.dir}" >&2
    grep -E "error:|note: .*previous" "$out/$target.log" | sort -u >&2
  done
  exit 1
fi
echo "file-local names are unique in every target"
