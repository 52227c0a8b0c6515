#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks it with the distribution's own tools:
# lintian, desktop-file-validate and appstreamcli. As root it then installs the package, runs the
# installed programs (the command line on a demo company, the windows under Xvfb up to the login
# window) and removes it again, checking that nothing is left in /usr.
# Usage: package-test.sh BUILD_DIR   (KESVAR_SHOT_DIR=DIR keeps the login window's screenshot there)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
installed=0
cleanup()
{
    if ((installed)); then
        apt-get purge -y -qq -o DPkg::Lock::Timeout=600 kesvar >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
step() { printf '[%3ds] %s\n' "$SECONDS" "$*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

step "building the package"
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/package/kesvar_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || fail "cpack wrote no kesvar_*.deb"
dpkg-deb --field "$deb" Depends Recommends Suggests

step "lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

step "desktop entry and AppStream data"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work"/root/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
for path in usr/bin/kesvar usr/bin/kesvar-cli usr/share/kesvar/reports/fr_Bill.json \
            usr/share/man/man1/kesvar-cli.1.gz usr/share/bash-completion/completions/kesvar-cli \
            usr/share/icons/hicolor/scalable/apps/org.kesvar.Kesvar.svg \
            usr/share/icons/hicolor/48x48/apps/org.kesvar.Kesvar.png; do
    [[ -e $work/root/$path ]] || fail "the package has no /$path"
done

if (($(id -u) != 0)); then
    echo "SKIPPED the installation checks: installing into /usr needs root"
    exit 0
fi

step "installing"
apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "the package does not install"; }
installed=1

step "the installed command line on a demo company"
home=$work/home
/usr/bin/kesvar-cli --home "$home" init --demo >/dev/null
/usr/bin/kesvar-cli --home "$home" report stock >"$work/stock.csv"
head -1 "$work/stock.csv" | grep -q '^Goodscode,' || fail "report stock printed no stock rows: $(head -c 300 "$work/stock.csv")"
(($(wc -l <"$work/stock.csv") > 1)) || fail "the demo company has no stock"
[[ -s $home/Reports/fr_Bill.json ]] || fail "the installed program did not find its shipped report templates"

# Root may write to /usr/bin, yet an installed program keeps its data in the per-user folder.
XDG_DATA_HOME=$work/user-data KESVAR_HOME='' /usr/bin/kesvar-cli init >/dev/null
compgen -G "$work/user-data/*/Config.ini" >/dev/null || fail "the data folder without --home is not the per-user folder"

step "the installed program's windows under Xvfb"
shot=$work/login.png
xvfb-run -a -e "$work/xvfb.log" -s '-screen 0 1280x800x24' bash -c '
    # on the X server, whatever platform the other tests run on
    QT_QPA_PLATFORM=xcb /usr/bin/kesvar --home "$1" >"$3" 2>&1 &
    program=$!
    for _ in $(seq 60); do
        if xwininfo -root -tree | grep -q "\"登录\""; then
            import -window root "$2"
            kill "$program"
            exit 0
        fi
        kill -0 "$program" 2>/dev/null || exit 1
        sleep 0.5
    done
    kill "$program"
    exit 1' _ "$home" "$shot" "$work/gui.log" || { cat "$work/gui.log"; fail "no login window appeared"; }
[[ -s $shot ]] || fail "no screenshot of the login window"
if [[ -n ${KESVAR_SHOT_DIR:-} ]]; then
    cp "$shot" "$KESVAR_SHOT_DIR/"
fi

step "removing"
mapfile -t files < <(dpkg -L kesvar | grep '^/usr/')
apt-get purge -y -qq -o DPkg::Lock::Timeout=600 kesvar >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "purge"; }
installed=0
# A folder of the package may stay only when another package owns it or something else lives in it.
left=()
for path in "${files[@]}"; do
    if [[ -d $path && ! -L $path ]]; then
        dpkg-query -S "$path" >/dev/null 2>&1 || [[ -n $(ls -A "$path") ]] || left+=("$path")
    elif [[ -e $path || -L $path ]]; then
        left+=("$path")
    fi
done
for path in /usr/bin/Config.ini /usr/bin/DataBase /usr/bin/Reports /usr/bin/IMG; do
    [[ -e $path ]] && left+=("$path")
done
((${#left[@]} == 0)) || fail "left behind in /usr: ${left[*]}"
step "done"
