#!/usr/bin/env bash
# Starts a private print spooler with a PDF queue "PDF" for the printing tests, unless one runs.
# Usage: eval "$(scripts/start-test-cups.sh DIR)"   — prints the CUPS_SERVER to export.
# Nothing system-wide is changed: the spooler's files and socket live in DIR.
set -euo pipefail
dir=$(realpath -m "${1:?usage: start-test-cups.sh DIR}")
sock="$dir/cups.sock"
if [ -S "$sock" ] && CUPS_SERVER="$sock" lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "export CUPS_SERVER=$sock"
  exit 0
fi
mkdir -p "$dir"/{spool,cache,state,log,tmp,ppd}
rm -f "$sock"  # left by a spooler that is gone
cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
CONF
cat > "$dir/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
chmod -R a+rwX "$dir"
setsid /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
for _ in $(seq 200); do
  CUPS_SERVER="$sock" lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
if ! CUPS_SERVER="$sock" lpadmin -p PDF -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd -E 2>"$dir/log/lpadmin.err"; then
  echo "start-test-cups: the PDF queue could not be made (see $dir/log/lpadmin.err)" >&2
  exit 1
fi
echo "export CUPS_SERVER=$sock"
