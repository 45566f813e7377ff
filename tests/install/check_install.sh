#!/usr/bin/env bash
# Installs the built program into a temporary prefix and builds the Debian package into a
# temporary folder, then checks both trees: the exact set of files, the icon where the program
# looks it up, the theme icons, the menu entry, the AppStream metainfo, the package's computed
# dependencies, and that no build-machine folder is compiled into the program.
#
#   check_install.sh BUILD_DIR SOURCE_DIR VERSION PROBE EXE_DIR
#
# VERSION is the project's version; PROBE answers with the program's own identity code
# and image reader (install_probe.cpp); EXE_DIR is the build tree's folder of the program.
set -uo pipefail
build=$1
source=$2
version=$3
probe=$4
build_exe_dir=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

icon_sizes=(16 24 32 48 64 128 256)
expected_files() {
    echo bin/orvane
    echo share/applications/orvane.desktop
    for n in "${icon_sizes[@]}"; do echo "share/icons/hicolor/${n}x${n}/apps/orvane.png"; done
    echo share/metainfo/dev.talmirov.orvane.metainfo.xml
    echo share/orvane/icon.png
}

# Value of KEY in the [Desktop Entry] group of a .desktop file.
desktop_value() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$2"
}

# Checks a program file: no folder of this build machine appears in its bytes.
check_no_build_paths() {
    local exe=$1 dir
    for dir in "$source" "$build"; do
        if strings -a "$exe" | grep -qF "$dir"; then
            fail "$exe contains the build machine's folder $dir:"
            strings -a "$exe" | grep -F "$dir" | head -5 >&2
        fi
    done
}

# ---- cmake --install into a temporary prefix
prefix=$work/prefix
if ! env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    fail "cmake --install failed"
    exit 1
fi

# Exactly the expected files: nothing missing, no probe, tool or test program.
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
expected=$(expected_files | sort)
if [[ "$actual" != "$expected" ]]; then
    fail "installed files differ from the expected set (< expected, > installed):"
    diff <(echo "$expected") <(echo "$actual") >&2
fi
if find "$prefix" -name 'orvane-algebra*' | grep -q .; then
    fail "orvane-algebra is installed"
fi

exe=$prefix/bin/orvane
if [[ -x "$exe" ]] && file -b "$exe" | grep -q '^ELF'; then
    check_no_build_paths "$exe"
else
    fail "bin/orvane is not an executable program"
fi

# The program's own lookup, for an executable in DIR, finds the shipped icon at WANT.
check_icon_lookup() {
    local label=$1 dir=$2 want found
    want=$(readlink -f "$3")
    if ! found=$("$probe" icon "$dir"); then
        fail "$label: the program finds no icon from $dir"
    elif [[ "$(readlink -f "$found")" != "$want" ]]; then
        fail "$label: the program finds its icon at $found, expected $want"
    elif ! cmp -s "$found" "$source/resources/icon.png"; then
        fail "$label: $found is not resources/icon.png"
    fi
}
check_icon_lookup installed "$(dirname "$(readlink -f "$exe")")" "$prefix/share/orvane/icon.png"
check_icon_lookup "build tree" "$build_exe_dir" "$build_exe_dir/icon.png"

for n in "${icon_sizes[@]}"; do
    png=$prefix/share/icons/hicolor/${n}x${n}/apps/orvane.png
    kind=$(file -b "$png" 2>/dev/null)
    if [[ "$kind" != "PNG image data, $n x $n, "* ]]; then
        fail "hicolor ${n}x${n} icon is '$kind'"
    elif ! "$probe" rendition "$source/resources/icon.png" "$png" "$n"; then
        fail "hicolor ${n}x${n} icon is not a rendering of resources/icon.png"
    fi
done

desktop=$prefix/share/applications/orvane.desktop
if ! desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1; then
    cat "$work/desktop.log" >&2
    fail "desktop-file-validate rejects orvane.desktop"
fi
while IFS='|' read -r key want; do
    got=$(desktop_value "$key" "$desktop")
    [[ "$got" == "$want" ]] || fail "orvane.desktop: $key is '$got', expected '$want'"
done <<'TABLE'
Type|Application
Name|Orvane
GenericName|Equation Solver
Exec|orvane
Icon|orvane
Terminal|false
Categories|Education;Math;Science;
TABLE
[[ -n "$(desktop_value Comment "$desktop")" ]] || fail "orvane.desktop has no Comment"

metainfo=$prefix/share/metainfo/dev.talmirov.orvane.metainfo.xml
if ! appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1; then
    cat "$work/metainfo.log" >&2
    fail "appstreamcli rejects the metainfo"
fi
# Also checks what the metainfo refers to: the desktop file it launches must be in the tree.
if ! appstreamcli validate-tree --no-net "$prefix" >"$work/tree.log" 2>&1; then
    cat "$work/tree.log" >&2
    fail "appstreamcli rejects the installed tree"
fi
grep -q '<launchable type="desktop-id">orvane.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch orvane.desktop"
# The newest release comes first; it is the version the package and the About dialog show.
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[[ "$newest" == "$version" ]] || fail "the newest release in the metainfo is '$newest', not $version"
app_version=$("$probe" version)
[[ "$app_version" == "$version" ]] || fail "the program calls itself $app_version, not $version"
website=$("$probe" website)
grep -qF "<url type=\"homepage\">$website</url>" "$metainfo" ||
    fail "the metainfo's home page is not the program's web site $website"

# ---- the Debian package
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
    exit 1
fi
debs=("$work"/pkg/*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f "${debs[0]}" ]]; then
    fail "cpack made ${#debs[@]} packages"
    exit 1
fi
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == orvane ]] || fail "package name is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "package version is '$(field Version)'"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] ||
    fail "package architecture is '$(field Architecture)'"
[[ "$(field Homepage)" == "$website" ]] || fail "package home page is '$(field Homepage)'"
depends=$(field Depends)
for lib in libqt5widgets5 libginac; do
    # dpkg-shlibdeps writes versioned entries such as "libqt5widgets5 (>= 5.15.1)".
    grep -qE "(^|, )${lib}[0-9a-z.+-]* \(>= " <<<"$depends" ||
        fail "Depends lacks $lib: $depends"
done

packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
expected_usr=$(expected_files | sed 's|^|usr/|' | sort)
if [[ "$packaged" != "$expected_usr" ]]; then
    fail "packaged files differ from the expected set (< expected, > packaged):"
    diff <(echo "$expected_usr") <(echo "$packaged") >&2
fi
dpkg-deb -x "$deb" "$work/root"
packaged_exe=$work/root/usr/bin/orvane
file -b "$packaged_exe" | grep -q ', stripped' || fail "the packaged program is not stripped"
check_no_build_paths "$packaged_exe"

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install tree and Debian package are as expected"
