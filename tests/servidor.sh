#!/usr/bin/env bash
# Starts (iniciar) or stops (parar) a Firebird server on loopback for the tests of the
# server path. The database user of the tests is created by opening the server's security
# database directly, which needs no server. A server started here is stopped by its
# process id; one that was already running is left alone.
set -euo pipefail
acao="$1"
pasta="$2"
pidfile="$pasta/fbguard.pid"
seguranca=/var/lib/firebird/3.0/system/security3.fdb
usuario="${DUDUV_USUARIO:-ZSYEAQE0}"
senha="${DUDUV_SENHA:-kwdr}"

escutando() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "$acao" in
iniciar)
    mkdir -p "$pasta"
    if [[ $(id -u) -ne 0 ]]; then
        echo "os testes do servidor precisam de root (usuario no banco de seguranca, servidor como firebird)" >&2
        exit 1
    fi
    # The password is fed on standard input so it never appears in a process list.
    printf "CREATE OR ALTER USER %s PASSWORD '%s';\nCOMMIT;\n" "$usuario" "${senha//\'/\'\'}" |
        isql-fb -q -user SYSDBA "$seguranca" >/dev/null
    if escutando; then
        echo "servidor Firebird ja em execucao; usando-o"
        rm -f "$pidfile"
        exit 0
    fi
    rm -f "$pidfile"
    touch "$pidfile" && chown firebird:firebird "$pidfile"
    runuser -u firebird -- /usr/sbin/fbguard -pidfile "$pidfile" -daemon -forever
    for _ in $(seq 1 100); do
        escutando && [[ -s $pidfile ]] && { echo "servidor iniciado (pid $(cat "$pidfile"))"; exit 0; }
        sleep 0.1
    done
    echo "o servidor Firebird nao respondeu na porta 3050" >&2
    exit 1
    ;;
parar)
    if [[ -s $pidfile ]]; then
        pid=$(cat "$pidfile")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        rm -f "$pidfile"
        echo "servidor parado (pid $pid)"
    fi
    ;;
*)
    echo "uso: servidor.sh iniciar|parar pasta" >&2
    exit 2
    ;;
esac
