#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests: made in a temporary folder, reached only
# through a Unix socket in that folder, removed again by "stop".
#   scripts/pg-cluster.sh start DIR   # prints nothing on success; the socket is DIR/socket
#   scripts/pg-cluster.sh stop DIR
# Its superuser velmora_admin signs in without a password; every other role with its SCRAM one.
# PG_OPTIONS adds server settings after these, a later one winning: the seats benchmark listens on
# loopback with "-c listen_addresses=127.0.0.1 -c port=N" and writes to disk with "-c fsync=on".
set -euo pipefail
BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
command=${1:?start or stop}
dir=${2:?the cluster folder}

as_owner() {
  # initdb refuses to run as root: the cluster then belongs to the "postgres" account.
  if [ "$(id -u)" -eq 0 ]; then
    chown -R postgres: "$dir"
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$command" in
start)
  mkdir -p "$dir/socket"
  [ "$(id -u)" -eq 0 ] && chown -R postgres: "$dir"
  as_owner "$BIN/initdb" -D "$dir/data" -U velmora_admin --auth=trust --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  # The tests' own superuser signs in without a password; every other role (an office account,
  # a seat) with its SCRAM password, as on an office's server.
  printf 'local all velmora_admin trust\nlocal all all scram-sha-256\n' >"$dir/data/pg_hba.conf"
  as_owner "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir/socket' -c fsync=off -c max_connections=60 ${PG_OPTIONS:-}" start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  chmod 777 "$dir/socket"
  ;;
stop)
  [ -d "$dir/data" ] && as_owner "$BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
